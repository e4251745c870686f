#pragma once
// A small seeded mutation fuzzer for the parsers the game feeds from outside. Each run starts from
// a few well-formed inputs and breaks them the usual ways (flipped bits, bytes inserted, cut,
// repeated, spliced, tokens from a dictionary of troublemakers), for a bounded number of inputs
// and a bounded time. A seed replays the same inputs; a failing input is printed so that it can
// be kept as a regression case.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Budget {
    int maxInputs = 100000;
    std::chrono::milliseconds maxTime{2000};
};

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> dictionary)
        : random_(seed), corpus_(std::move(corpus)), dictionary_(std::move(dictionary)) {}

    std::string Next() {
        std::string s = corpus_[Pick(corpus_.size())];
        const int edits = 1 + static_cast<int>(Pick(6));
        for (int i = 0; i < edits; ++i) Mutate(s);
        if (s.size() > 1 << 16) s.resize(1 << 16);
        return s;
    }

    // Runs `check` on the corpus itself, then on mutated inputs, until the budget is spent.
    // Returns the number of inputs tried.
    int Run(const Budget& budget, const std::function<void(const std::string&)>& check) {
        const auto end = std::chrono::steady_clock::now() + budget.maxTime;
        int tried = 0;
        for (const std::string& s : corpus_) {
            check(s);
            ++tried;
        }
        while (tried < budget.maxInputs && std::chrono::steady_clock::now() < end) {
            check(Next());
            ++tried;
        }
        return tried;
    }

private:
    std::size_t Pick(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    void Mutate(std::string& s) {
        const std::size_t at = Pick(s.size() + 1);
        switch (Pick(10)) {
            case 0:
                if (!s.empty()) s[Pick(s.size())] ^= static_cast<char>(1u << Pick(8));
                break;
            case 1: s.insert(at, 1, static_cast<char>(Pick(256))); break;
            case 2: s.erase(at, Pick(16)); break;
            case 3: {
                const std::size_t from = Pick(s.size() + 1);
                s.insert(at, s.substr(from, Pick(32)));
                break;
            }
            case 4:
            case 5:
                if (!dictionary_.empty()) s.insert(at, dictionary_[Pick(dictionary_.size())]);
                break;
            case 6: s.resize(at); break;
            case 7: {
                const std::string& other = corpus_[Pick(corpus_.size())];
                s = s.substr(0, at) + other.substr(Pick(other.size() + 1));
                break;
            }
            case 8:
            case 9: {
                // A number in the input becomes one at the edge of some range.
                static const char* const kNumbers[] = {"0",
                                                       "-1",
                                                       "1",
                                                       "63",
                                                       "64",
                                                       "8192",
                                                       "8193",
                                                       "100000",
                                                       "100001",
                                                       "999999999",
                                                       "2147483647",
                                                       "2147483648",
                                                       "-2147483648",
                                                       "-2147483649",
                                                       "4294967296",
                                                       "9223372036854775807",
                                                       "-9223372036854775808",
                                                       "18446744073709551615",
                                                       "99999999999999999999",
                                                       "1e38",
                                                       "1e39",
                                                       "-0",
                                                       "0.5",
                                                       "3.4e38",
                                                       "1e-45",
                                                       "1e308",
                                                       "1e309"};
                std::size_t start = s.find_first_of("-0123456789", at);
                if (start == std::string::npos) start = s.find_first_of("-0123456789");
                if (start == std::string::npos) break;
                const std::size_t end = s.find_first_not_of("-+.eE0123456789", start + 1);
                s.replace(start, (end == std::string::npos ? s.size() : end) - start,
                          kNumbers[Pick(std::size(kNumbers))]);
                break;
            }
        }
    }

    std::mt19937_64 random_;
    std::vector<std::string> corpus_;
    std::vector<std::string> dictionary_;
};

// Tokens that break number and text handling in JSON.
inline std::vector<std::string> JsonDictionary() {
    return {"{",
            "}",
            "[",
            "]",
            ":",
            ",",
            "\"",
            "\\",
            "\\u0000",
            "\\ud800",
            "\xff",
            "\xc3",
            "true",
            "false",
            "null",
            "0",
            "-0",
            "-1",
            "2147483647",
            "2147483648",
            "-2147483648",
            "-2147483649",
            "9223372036854775807",
            "9223372036854775808",
            "18446744073709551615",
            "18446744073709551616",
            "-9223372036854775809",
            "1e308",
            "1e309",
            "-1e309",
            "1.5",
            "NaN",
            "Infinity",
            "\"level\"",
            "\"fetch_time\"",
            "\"active\"",
            "\"fetched\"",
            "{\"a\":{\"b\":[1,2,{\"c\":null}]}}",
            std::string(1, '\0')};
}

}  // namespace fuzz
