/*
 * Gathers the schedule's passes in memory by giving write_satellite_schedules a sink that stores
 * what it is told. The sink remembers the row and name from the latest heading and puts them on
 * the passes that follow, so a satellite's heading has to come before its passes. Refusals and age
 * notes go into one list of notes, in the order they arrive.
 */
#include <algorithm>
#include <string>

#include "passes/passes.h"
#include "schedule/schedule.h"

namespace {

// Keeps each listed pass with the orbit as the search had it prepared.
class ListedSink : public ScheduleSink {
public:
    ListedSink(std::vector<SchedulePassAt>* passes, std::vector<std::string>* notes) : passes_(passes), notes_(notes) {}

    void begin(const StationState&, double) override {}
    void heading(int row, const SatLabel& label, const SatElements&, std::string_view) override
    {
        row_ = row;
        name_ = label.name;
    }
    void age_note(int, const std::string& note) override { notes_->push_back(note); }
    void refusal(int, int, const std::string& message) override { notes_->push_back(message); }
    void pass(const SatElements& sat, const OrbitState& prepared, const SchedulePass& listed,
              std::string_view) override
    {
        // The search lends sat, prepared and listed by reference; the entry keeps copies of its
        // own.
        passes_->push_back({row_, name_, catalogue_of_entry(sat), sat, prepared, listed});
    }

private:
    // Both vectors belong to the caller and must outlive the sink.
    std::vector<SchedulePassAt>* passes_;
    std::vector<std::string>* notes_;
    int row_ = 0;
    std::string name_;
};

} // namespace

std::string catalogue_of_entry(const SatElements& elements)
{
    const std::string word(elements.extra_text);
    // One to nine digits count as a number: "25544" is returned as it is, while an empty word,
    // "25544U" or ten digits give "-".
    const bool number = !word.empty() && word.size() <= 9 &&
                        std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    return number ? word : "-";
}

std::vector<SchedulePassAt> listed_passes(const StationState& place, const SatelliteTables& rows, double start_time,
                                      std::vector<std::string>* notes)
{
    std::vector<SchedulePassAt> passes;
    ListedSink sink(&passes, notes);
    char time_text[16] = {};
    write_satellite_schedules(sink, place, rows, start_time, time_text);
    return passes;
}
