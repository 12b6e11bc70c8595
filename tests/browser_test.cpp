// The page in a real browser: Debian's chromium, headless, lays out the
// demo's own page (the bundled example, with its frequencies) at 320, 390,
// 1400 and 2560 px, in the light and dark themes and in Chromium's forced
// dark mode. A harness page checks it as laid out (nothing wider than the
// window, every bar within its axis and at least 4 px wide, every label at
// least 10 px and none overlapping another, every link resolving, nothing
// referring outside the file, under 30 screens on a phone), the console
// stays empty, and in screenshots at a phone's and a desktop's width each
// label of the drawings stands out from what lies around it by 3:1 or
// more.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const char* const k_chromium = "chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage "
                               "--hide-scrollbars --allow-file-access-from-files --virtual-time-budget=10000";

// The three ways a reader may see the page: the flags that give each.
struct Look {
    const char* name;
    const char* flags;
};
const Look k_looks[] = {{"light", ""},
                        {"dark", "--force-dark-mode"},
                        {"forced-dark", "--enable-features=WebContentsForceDark"}};

// The demo's station directory, made as `make demo` makes it.
std::string demo_station()
{
    const std::string dir = make_scratch_dir();
    const ProcessResult run = run_shell_in(".", "sh '" + std::string(ORBIMOND_SOURCE_DIR) + "/examples/run-demo.sh' '" +
                                                    ORBIMOND_BINARY_DIR + "' '" + dir + "' </dev/null");
    EXPECT_EQ(run.status, 0) << run.output;
    return dir;
}

// A screenshot as 8-bit RGB rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Picture read_png(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return picture;
    }
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        return Picture{};
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// A label as the harness found it laid out: its box and its colour.
struct Label {
    int x, y, w, h;
    int colour[3];
};

// WCAG's relative luminance of an sRGB colour.
double luminance(const int rgb[3])
{
    double sum = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i] / 255.0;
        sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The label's contrast as drawn: its own colour against the colour most
// of the rest of its box shows. 0 when the screenshot has no pixel of the
// label's colour there, or nothing else beside it: a label not drawn in
// its colour, or drawn on its own colour.
double drawn_contrast(const Picture& picture, const Label& label)
{
    const auto distance = [&](const unsigned char* p) {
        return std::abs(p[0] - label.colour[0]) + std::abs(p[1] - label.colour[1]) + std::abs(p[2] - label.colour[2]);
    };
    int inked = 0;
    std::map<long, int> around;
    for (int y = std::max(0, label.y); y < std::min(picture.height, label.y + label.h); ++y) {
        for (int x = std::max(0, label.x); x < std::min(picture.width, label.x + label.w); ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            if (distance(p) <= 60) {
                ++inked;
            } else {
                ++around[(p[0] << 16) | (p[1] << 8) | p[2]];
            }
        }
    }
    if (inked < 3 || around.empty()) {
        return 0.0;
    }
    const long most = std::max_element(around.begin(), around.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    const int background[3] = {static_cast<int>(most >> 16), static_cast<int>((most >> 8) & 255),
                               static_cast<int>(most & 255)};
    const double a = luminance(label.colour) + 0.05;
    const double b = luminance(background) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// The harness's list of labels at each of its widths: "page width
// height", then a line a label.
std::map<int, std::pair<int, std::vector<Label>>> labels_by_width(const std::string& text)
{
    std::map<int, std::pair<int, std::vector<Label>>> out;
    std::istringstream lines(text);
    std::string line;
    int width = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        if (line.rfind("page ", 0) == 0) {
            std::string word;
            int height = 0;
            in >> word >> width >> height;
            out[width].first = height;
            continue;
        }
        Label l{};
        if (in >> l.x >> l.y >> l.w >> l.h >> l.colour[0] >> l.colour[1] >> l.colour[2]) {
            out[width].second.push_back(l);
        }
    }
    return out;
}

} // namespace

TEST(Browser, DemoPageLaidOutWholeInEveryLook)
{
    ASSERT_EQ(run_shell_in(".", "command -v chromium").status, 0) << "Debian's chromium is needed: apt-get install chromium";
    const std::string dir = demo_station();
    ASSERT_EQ(run_shell_in(dir, "cp '" + std::string(ORBIMOND_SOURCE_DIR) + "/tests/browser/harness.html' .").status, 0);
    // The page needs nothing but its own style and drawings; its policy
    // allows nothing else.
    EXPECT_NE(read_text_file(dir + "/schedule.html")
                  .find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                        "'unsafe-inline'; img-src data:\">"),
              std::string::npos);
    const std::string schedule = read_text_file(dir + "/schedule.txt");
    std::size_t lines = 0;
    for (std::size_t p = 0; (p = schedule.find('\n', p)) != std::string::npos; ++p) {
        ++lines;
    }
    const std::string kept = std::string(ORBIMOND_BINARY_DIR) + "/screenshots";
    ASSERT_EQ(run_shell_in(".", "mkdir -p '" + kept + "'").status, 0);
    for (const Look& look : k_looks) {
        SCOPED_TRACE(look.name);
        const ProcessResult dom = run_shell_in(dir, std::string(k_chromium) + " " + look.flags +
                                                        " --enable-logging=stderr --v=0 --dump-dom harness.html "
                                                        "2>console.log");
        ASSERT_EQ(dom.status, 0);
        // No message on the console: the page has no script, its policy
        // refuses nothing it uses, and the harness says nothing unless it
        // fails.
        EXPECT_EQ(run_shell_in(dir, "grep ':CONSOLE' console.log").output, "");
        const std::size_t at = dom.output.find("<pre id=\"result\">");
        ASSERT_NE(at, std::string::npos) << dom.output.substr(0, 2000);
        const std::string result = dom.output.substr(at + 17, dom.output.find("</pre>", at) - at - 17);
        EXPECT_EQ(result.rfind("ALL OK bars=", 0), 0u) << result;
        // As many bars as the schedule has lines: 14 satellites, two
        // heading lines each.
        EXPECT_NE(result.find("bars=" + std::to_string(lines - 28) + " "), std::string::npos) << result;

        // Each label in a screenshot of the whole page at a phone's and a
        // desktop's width, kept in the build's screenshots/ to be looked at.
        const std::size_t from = dom.output.find("<pre id=\"labels\">");
        ASSERT_NE(from, std::string::npos);
        const auto widths = labels_by_width(dom.output.substr(from + 17, dom.output.find("</pre>", from) - from - 17));
        ASSERT_EQ(widths.size(), 2u);
        for (const auto& [width, page] : widths) {
            SCOPED_TRACE(width);
            const auto& [height, labels] = page;
            ASSERT_GT(labels.size(), 100u);
            const std::string png = std::string(width < 1000 ? "phone-" : "desktop-") + look.name + ".png";
            const ProcessResult shot =
                run_shell_in(dir, std::string(k_chromium) + " " + look.flags + " --window-size=" +
                                      std::to_string(width) + "," + std::to_string(height) + " --screenshot=" + png +
                                      " schedule.html 2>/dev/null && cp " + png + " '" + kept + "/'");
            ASSERT_EQ(shot.status, 0);
            const Picture picture = read_png(dir + "/" + png);
            ASSERT_EQ(picture.width, width);
            ASSERT_EQ(picture.height, height);
            int faint = 0;
            double least = 1e9;
            for (const Label& label : labels) {
                const double contrast = drawn_contrast(picture, label);
                least = std::min(least, contrast);
                if (contrast < 3.0 && ++faint <= 5) {
                    ADD_FAILURE() << "label at " << label.x << "," << label.y << " (" << label.w << "x" << label.h
                                  << ") stands out " << contrast << ":1";
                }
            }
            EXPECT_EQ(faint, 0);
            std::cout << look.name << " at " << width << " px: " << labels.size() << " labels, the least contrast "
                      << least << ":1\n";
        }
    }
}
