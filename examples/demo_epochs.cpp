// demo_epochs: copy element sets with their epochs moved to the current UTC
// day (the time of day kept), so that the bundled sets of January 2018 give
// a schedule for today. The orbits stay as they were then: for real work use
// current element sets.
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

namespace {

// Modulo-10 checksum of columns 1 to 68 (a minus sign counts 1).
char checksum(const std::string& line)
{
    int sum = 0;
    for (std::size_t i = 0; i < 68; ++i) {
        if (line[i] >= '0' && line[i] <= '9') {
            sum += line[i] - '0';
        } else if (line[i] == '-') {
            sum += 1;
        }
    }
    return static_cast<char>('0' + sum % 10);
}

} // namespace

int main()
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    gmtime_r(&now, &today);
    // YYDDD: two digits of the year, three of the day of the year.
    char epoch[16];
    std::snprintf(epoch, sizeof epoch, "%02d%03d", (today.tm_year % 100 + 100) % 100, today.tm_yday % 366 + 1);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() >= 69 && line[0] == '1' && line[1] == ' ') {
            line.replace(18, 5, epoch);
            line[68] = checksum(line);
        }
        std::cout << line << '\n';
    }
    return 0;
}
