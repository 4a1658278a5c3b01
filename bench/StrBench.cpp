// Costs of the text type: appending, walking with a cursor, and moving text
// in and out as UTF-8 or code-page bytes, for ASCII and for mixed scripts.
// The copy benchmarks are the yardstick for ASCII import and export.

#include "base/KCharCursor.h"
#include "base/KCharSet.h"
#include "base/KStr.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// 1 << 20 = 1,048,576 bytes. This is the default size of every built text and the small Arg of the
// sized benchmarks.
constexpr size_t kTextBytes = 1 << 20;
// Import, export and their yardstick also run on a text far larger than the
// caches, where every byte comes from memory.
constexpr int64_t kLargeTextBytes = int64_t(64) << 20;

// Printable ASCII, such as the content of file lines.
std::string AsciiText(size_t bytes = kTextBytes) {
    const std::string line = "ATOM      1  N   MET A   1      11.104   6.134  -6.504  1.00  0.00 ";
    std::string text;
    // Reserving up front keeps regrowth out of the build, which matters most for the 64 MiB text.
    text.reserve(bytes);
    // Only whole lines are added, so the text can fall short of bytes by less than one line. The
    // benchmarks report text.size(), not the requested size.
    while (text.size() + line.size() <= bytes)
        text += line;
    return text;
}

// The same as lines ending in LF: UTF-8 import stores each LF as a control
// character (with the escapes around it), code-page import keeps it a byte.
std::string AsciiLines() {
    std::string text = AsciiText();
    // Overwrites every 68th byte (indices 67, 135, ...) with LF, so the length stays the same as
    // AsciiText's.
    for (size_t i = 67; i < text.size(); i += 68)
        text[i] = '\n';
    return text;
}

// Latin-1, Greek, Cyrillic, kana, CJK and an emoji, repeated.
std::string MixedText() {
    const std::string piece = "Caf\xC3\xA9 \xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x9F\xD1\x80\xD0\xB8 "
                              "\xE3\x81\xB2\xE3\x82\xAB \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80 ";
    std::string text;
    // As in AsciiText, only whole pieces are added, so the text never goes past kTextBytes.
    while (text.size() + piece.size() <= kTextBytes)
        text += piece;
    return text;
}

void SetBytes(benchmark::State& state, size_t bytes) {
    // For example, 100 iterations over a 1 MiB text report 104,857,600 bytes, which the library
    // turns into bytes per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// ---- the yardstick

void CopyString(benchmark::State& state) {
    // range(0) is the Arg registered below: kTextBytes or kLargeTextBytes.
    const std::string text = AsciiText(size_t(state.range(0)));
    for (auto _ : state) {
        std::string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
    SetBytes(state, text.size());
}
BENCHMARK(CopyString)->Arg(int64_t(kTextBytes))->Arg(kLargeTextBytes);

// ---- import and export

void FromUtf8Ascii(benchmark::State& state) {
    const std::string text = AsciiText(size_t(state.range(0)));
    for (auto _ : state) {
        KStr imported;
        // A new KStr in each iteration keeps the cost of allocating its storage in the time.
        imported.FromUtf8(text, KCharSet::Default);
        benchmark::DoNotOptimize(imported.Data());
    }
    SetBytes(state, text.size());
}
BENCHMARK(FromUtf8Ascii)->Arg(int64_t(kTextBytes))->Arg(kLargeTextBytes);

void ToUtf8Ascii(benchmark::State& state) {
    const KStr text = KStr::Utf8(AsciiText(size_t(state.range(0))), KCharSet::Default);
    for (auto _ : state) {
        std::string exported = text.ToUtf8();
        benchmark::DoNotOptimize(exported.data());
    }
    // The rate here counts the imported text's Length(), not the size of the UTF-8 source.
    SetBytes(state, size_t(text.Length()));
}
BENCHMARK(ToUtf8Ascii)->Arg(int64_t(kTextBytes))->Arg(kLargeTextBytes);

void FromUtf8AsciiLines(benchmark::State& state) {
    const std::string text = AsciiLines();
    for (auto _ : state) {
        KStr imported;
        imported.FromUtf8(text, KCharSet::Default);
        benchmark::DoNotOptimize(imported.Data());
    }
    SetBytes(state, text.size());
}
BENCHMARK(FromUtf8AsciiLines);

void ToUtf8AsciiLines(benchmark::State& state) {
    const KStr text = KStr::Utf8(AsciiLines(), KCharSet::Default);
    for (auto _ : state) {
        std::string exported = text.ToUtf8();
        benchmark::DoNotOptimize(exported.data());
    }
    // The rate counts the UTF-8 source bytes, because the stored text holds escapes around each
    // LF. AsciiLines is rebuilt here, outside the timed loop.
    SetBytes(state, AsciiLines().size());
}
BENCHMARK(ToUtf8AsciiLines);

void CodePageAsciiLines(benchmark::State& state) {
    const std::string text = AsciiLines();
    for (auto _ : state) {
        KStr imported;
        imported.AppendCodePage(text, 256);
        benchmark::DoNotOptimize(imported.Data());
    }
    SetBytes(state, text.size());
}
BENCHMARK(CodePageAsciiLines);

void FromUtf8Mixed(benchmark::State& state) {
    const std::string text = MixedText();
    for (auto _ : state) {
        KStr imported;
        imported.FromUtf8(text, KCharSet::JapaneseKanji);
        benchmark::DoNotOptimize(imported.Data());
    }
    SetBytes(state, text.size());
}
BENCHMARK(FromUtf8Mixed);

void ToUtf8Mixed(benchmark::State& state) {
    const KStr text = KStr::Utf8(MixedText(), KCharSet::JapaneseKanji);
    for (auto _ : state) {
        std::string exported = text.ToUtf8();
        benchmark::DoNotOptimize(exported.data());
    }
    SetBytes(state, MixedText().size());
}
BENCHMARK(ToUtf8Mixed);

// ---- appending

void AppendAsciiLines(benchmark::State& state) {
    const std::string line = "HETATM 1234  O   HOH W  99      -1.000   2.000   3.000\n";
    // Integer division drops a partial line, and the byte count below counts only whole lines.
    const size_t lines = kTextBytes / line.size();
    for (auto _ : state) {
        KStr text;
        for (size_t i = 0; i < lines; ++i)
            text.AppendText(line);
        benchmark::DoNotOptimize(text.Data());
    }
    SetBytes(state, lines * line.size());
}
BENCHMARK(AppendAsciiLines);

void AppendAsciiChars(benchmark::State& state) {
    for (auto _ : state) {
        KStr text;
        // Cycles through 'a' to 'z', one character per appended item.
        for (size_t i = 0; i < kTextBytes; ++i)
            text.AppendChar(KChar('a' + i % 26));
        benchmark::DoNotOptimize(text.Data());
    }
    SetBytes(state, kTextBytes);
}
BENCHMARK(AppendAsciiChars);

void AppendMixedChars(benchmark::State& state) {
    // U+03B1 is the Greek small alpha, encoded into the Greek set before it becomes a character.
    const KChar alpha(KCharSet::EncodeUnicode(0x03B1, KCharSet::Greek), KCharSet::Greek);
    const KChar kanji(0x8ABF, KCharSet::JapaneseKanji);
    const KChar chars[] = {KChar('a'), alpha, alpha, kanji, KChar(' ')};
    // 1,048,576 / 4 = 262,144 characters. These are reported as items rather than bytes, because
    // the characters differ in stored size.
    const size_t count = kTextBytes / 4;
    for (auto _ : state) {
        KStr text;
        for (size_t i = 0; i < count; ++i)
            text.AppendChar(chars[i % 5]);
        benchmark::DoNotOptimize(text.Data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(AppendMixedChars);

// ---- walking

void Walk(benchmark::State& state, const KStr& text, bool backwards) {
    for (auto _ : state) {
        // A new cursor in each iteration. Going backwards starts at the last character, and either
        // way the walk ends when the cursor is off the text.
        KCharCursor cursor(text);
        if (backwards)
            cursor.ToLast();
        uint32_t sum = 0;
        while (!cursor.IsOff()) {
            // The sum goes to DoNotOptimize so the walk cannot be dropped. Wrap-around of the
            // unsigned sum does no harm.
            sum += cursor.Current().code;
            backwards ? cursor.StepBack() : cursor.StepNext();
        }
        benchmark::DoNotOptimize(sum);
    }
    // The rate is in characters (Count()), so the ASCII and mixed walks compare per character, not
    // per byte.
    state.SetItemsProcessed(int64_t(state.iterations()) * text.Count());
}

void WalkAsciiForward(benchmark::State& state) {
    // The KStr is built before Walk starts timing, so import cost is not in the walk figures.
    Walk(state, KStr::Utf8(AsciiText(), KCharSet::Default), false);
}
BENCHMARK(WalkAsciiForward);

void WalkAsciiBackward(benchmark::State& state) {
    Walk(state, KStr::Utf8(AsciiText(), KCharSet::Default), true);
}
BENCHMARK(WalkAsciiBackward);

void WalkMixedForward(benchmark::State& state) {
    Walk(state, KStr::Utf8(MixedText(), KCharSet::JapaneseKanji), false);
}
BENCHMARK(WalkMixedForward);

void WalkMixedBackward(benchmark::State& state) {
    Walk(state, KStr::Utf8(MixedText(), KCharSet::JapaneseKanji), true);
}
BENCHMARK(WalkMixedBackward);

} // namespace

BENCHMARK_MAIN();
