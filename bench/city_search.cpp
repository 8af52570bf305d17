// The city field's completion list on a City table of 70,000 names: opening
// it with the first typed character and refreshing it with each further one,
// for a Chinese name and for its pinyin, full and by initials. Each run types
// a whole word into a fresh completer, so every character, the first one
// (which looks at the whole table) included, is counted; the figure to read
// is the time per character.
//
// Beside it, as the baseline, the plain way to the same list on the same
// index (built outside the timing on both sides): each character looks at
// every key afresh with the same tests (beginning, inside at a character
// boundary, pinyin by PinyinSpells, then the qualified places), in file
// order. The two lists are checked to be the same before anything is timed.
//   CompleteX over BaselineX: the share of a full scan's time per character
//   that the completer takes by narrowing to the keys that hold the first
//   character (or may spell the first letter) and by looking only at the
//   keys that matched before while the text grows.
//
// Also measured once: building the index out of the file's bytes, which the
// program does lazily, the first time the user types into the city field.
#include <benchmark/benchmark.h>

#include "app/city_completer.h"
#include "app/city_index.h"
#include "app/pinyin_match.h"
#include "app/pinyin_table.h"
#include "app/place_resolution.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int Names = 70000;

// Place-like names: two or three random characters that have a reading, and
// a suffix, plus a few real ones to be looked for.
std::string MakeCityFile()
{
    std::vector<std::string> characters;
    for (int lead = 0xB0; lead <= 0xD7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (pinyin::ReadingSet(std::uint8_t(lead), std::uint8_t(trail)))
                characters.push_back(std::string{char(lead), char(trail)});
    const char *suffixes[] = {"县", "区", "市", "镇", "乡"};
    std::mt19937 random(2024);
    std::string file = "[City]\r\n北京=116.42,39.92\r\n北京市=116.42,39.92\r\n西城区=116.37,39.92\r\n"
                       "北京朝阳区=116.49,39.92\r\n长春=125.29,43.83\r\n";
    char point[48];
    for (int i = 0; i < Names; ++i) {
        std::string name;
        const int length = 2 + int(random() % 2);
        for (int c = 0; c < length; ++c)
            name += characters[random() % characters.size()];
        name += suffixes[random() % 5];
        std::snprintf(point, sizeof point, "=%.2f,%.2f\r\n", 75 + (random() % 6000) / 100.0,
                      18 + (random() % 3500) / 100.0);
        file += name + point;
    }
    return file;
}

const std::string &CityFile()
{
    static const std::string file = MakeCityFile();
    return file;
}

const CityIndex &Index()
{
    static const CityIndex index(CityFile());
    return index;
}

// The texts that the field holds after each typed character.
std::vector<std::string> Steps(const std::string &word, bool chinese)
{
    std::vector<std::string> steps;
    for (std::size_t n = chinese ? 2 : 1; n <= word.size(); n += chinese ? 2 : 1)
        steps.push_back(word.substr(0, n));
    return steps;
}

void TypeWord(benchmark::State &state, const std::string &word, bool chinese)
{
    const CityIndex &index = Index();
    const std::vector<std::string> steps = Steps(word, chinese);
    std::size_t shown = 0;
    for (auto _ : state) {
        CityCompleter completer(index);
        for (const std::string &text : steps) {
            const auto &matches = completer.Complete(text);
            shown += matches.size();
            benchmark::DoNotOptimize(matches.data());
        }
    }
    benchmark::DoNotOptimize(shown);
    state.SetItemsProcessed(std::int64_t(state.iterations() * steps.size()));
    state.counters["seconds_per_character"] = benchmark::Counter(
        double(steps.size()) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Whether a folded key holds the typed text at a character boundary other
// than its start.
bool HoldsInside(std::string_view name, std::string_view typed)
{
    std::size_t i = static_cast<unsigned char>(name[0]) >= 0x81 ? 2 : 1;
    for (; i + typed.size() <= name.size(); i += static_cast<unsigned char>(name[i]) >= 0x81 ? 2 : 1)
        if (name.compare(i, typed.size(), typed) == 0)
            return true;
    return false;
}

// The list for one text by a scan of every key: the keys that begin with it,
// those that hold it inside, those whose pinyin spells it, then the places
// it stands for that none of those groups holds.
void ScanEveryKey(const CityIndex &index, const std::string &typed, std::vector<int> (&groups)[4])
{
    for (std::vector<int> &group : groups)
        group.clear();
    bool letters = true;
    for (char c : typed)
        letters = letters && c >= 'a' && c <= 'z';
    for (int key = 0; key < index.Size(); ++key) {
        const std::string_view name = index.Folded(key);
        if (name.starts_with(typed))
            groups[0].push_back(key);
        else if (HoldsInside(name, typed))
            groups[1].push_back(key);
        else if (letters && PinyinSpells(index, key, typed))
            groups[2].push_back(key);
    }
    for (int key : ResolvePlace(index, typed).places) {
        const std::string_view name = index.Folded(key);
        if (!name.starts_with(typed) && !HoldsInside(name, typed) && !(letters && PinyinSpells(index, key, typed)))
            groups[3].push_back(key);
    }
}

// Both sides must give the same list for every step, or the comparison
// means nothing.
void CheckAgreement(const std::vector<std::string> &steps)
{
    const CityIndex &index = Index();
    CityCompleter completer(index);
    std::vector<int> groups[4];
    for (const std::string &text : steps) {
        std::vector<int> completed, scanned;
        for (const CityMatch &m : completer.Complete(text))
            completed.push_back(m.key);
        ScanEveryKey(index, text, groups);
        for (const std::vector<int> &group : groups)
            scanned.insert(scanned.end(), group.begin(), group.end());
        if (completed != scanned || completed.empty()) {
            std::fprintf(stderr, "the full scan finds %zu keys for step %zu bytes long, the completer %zu\n",
                         scanned.size(), text.size(), completed.size());
            std::abort();
        }
    }
}

void BaselineWord(benchmark::State &state, const std::string &word, bool chinese)
{
    const CityIndex &index = Index();
    const std::vector<std::string> steps = Steps(word, chinese);
    CheckAgreement(steps);
    std::vector<int> groups[4];
    std::size_t shown = 0;
    for (auto _ : state) {
        for (const std::string &text : steps) {
            ScanEveryKey(index, text, groups);
            for (const std::vector<int> &group : groups)
                shown += group.size();
            benchmark::DoNotOptimize(groups);
        }
    }
    benchmark::DoNotOptimize(shown);
    state.SetItemsProcessed(std::int64_t(state.iterations() * steps.size()));
    state.counters["seconds_per_character"] = benchmark::Counter(
        double(steps.size()) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CompleteChineseName(benchmark::State &state) { TypeWord(state, "北京朝阳区", true); }
void CompletePinyinName(benchmark::State &state) { TypeWord(state, "beijing", false); }
void CompletePinyinInitials(benchmark::State &state) { TypeWord(state, "bjcy", false); }
void BaselineChineseName(benchmark::State &state) { BaselineWord(state, "北京朝阳区", true); }
void BaselinePinyinName(benchmark::State &state) { BaselineWord(state, "beijing", false); }
void BaselinePinyinInitials(benchmark::State &state) { BaselineWord(state, "bjcy", false); }

void BuildIndex(benchmark::State &state)
{
    const std::string &file = CityFile();
    for (auto _ : state) {
        CityIndex index(file);
        benchmark::DoNotOptimize(index.Size());
    }
    state.counters["names"] = double(Index().Size());
}

} // namespace

BENCHMARK(CompleteChineseName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineChineseName)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompletePinyinName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselinePinyinName)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompletePinyinInitials)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselinePinyinInitials)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
