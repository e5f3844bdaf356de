// highlight-benchmark: prints four figures, each the median of several runs.
// 1, 2: the nanoseconds per letter that building the word automaton takes for the longest word that the search bar
//       takes (32,767 letters) and for a word of 64 letters.
// 3, 4: the milliseconds that highlighting 110,000 characters takes, in the file viewer's chunks of 30,000, building
//       included, for a query of 23,000 characters of terms that differ in where their periods stand, and for a query
//       of one word.

#include "client/base/word_automaton.h"
#include "toolkit/misc/sorted_string_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t kLongWord = 32767;
constexpr size_t kShortWord = 64;
constexpr size_t kTextLength = 110000;
constexpr size_t kChunkLength = 30000;
constexpr size_t kQueryLength = 23000;
constexpr int kRuns = 5;

template <class Work>
double MedianSeconds(Work work)
{
    std::vector<double> seconds;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(seconds);
    return seconds[kRuns / 2];
}

double NanosecondsPerLetter(size_t length)
{
    std::string word;
    for (size_t i = 0; i < length; ++i)
        word += static_cast<char>('a' + i * 7 % 26);
    CSortedStringList words;
    words.Insert(word);
    const double seconds = MedianSeconds([&] {
        CWordAutomaton automaton;
        automaton.Build(words);
    });
    return seconds * 1e9 / static_cast<double>(length);
}

constexpr size_t kGaps = 10;

/// One of the ways of writing the letters of "abcdefghijk" with periods in some of the gaps between them, chosen by
/// the bits of the number, and an ending of its own.
std::string DottedWord(size_t n, std::string_view ending)
{
    std::string word(1, 'a');
    for (size_t gap = 0; gap < kGaps; ++gap) {
        if (n >> gap & 1)
            word += '.';
        word += static_cast<char>('b' + gap);
    }
    return word + std::string(ending);
}

std::string Ending(size_t n)
{
    return {'.', static_cast<char>('a' + n % 26), static_cast<char>('a' + n / 26 % 26),
            static_cast<char>('a' + n / 676)};
}

/// Each term is the same word with its periods in other places, so that a text word with periods in every gap can be
/// at the start of any of them.
std::string DottedQuery()
{
    std::string query;
    for (size_t n = 0; query.size() < kQueryLength; ++n)
        query += (query.empty() ? "" : " or ") + DottedWord(n, Ending(n));
    return query + " or gauge";
}

std::string Text()
{
    const std::string allGaps = DottedWord((1 << kGaps) - 1, "");
    std::string text;
    for (size_t n = 0; text.size() < kTextLength; ++n)
        text += "The tide gauge " + allGaps + " and " + DottedWord(n, Ending(n)) + " was read. ";
    text.resize(kTextLength);
    return text;
}

double HighlightMilliseconds(const std::string& query, const std::string& text)
{
    size_t marks = 0;
    const double seconds = MedianSeconds([&] {
        CWordAutomaton automaton;
        automaton.BuildFromSearchText(query);
        for (size_t start = 0; start < text.size(); start += kChunkLength)
            marks += automaton.FindMatches(std::string_view(text).substr(start, kChunkLength)).size();
    });
    // Nothing is timed that finds nothing.
    if (marks == 0)
        std::fprintf(stderr, "no marks for %.20s\n", query.c_str());
    return seconds * 1e3;
}

} // namespace

int main()
{
    const double longWord = NanosecondsPerLetter(kLongWord);
    const double shortWord = NanosecondsPerLetter(kShortWord);
    const std::string text = Text();
    const double dotted = HighlightMilliseconds(DottedQuery(), text);
    const double oneWord = HighlightMilliseconds("gauge", text);
    std::printf("%.1f %.1f %.2f %.2f\n", longWord, shortWord, dotted, oneWord);
}
