// Benchmarks of text definition files: line splitting in memory, a large deflated zip
// member read through the archive registry, a member of one long line (bytes per
// second should not fall as the line grows), and lookups in a large store.
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/TextParser.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class Counter : public TextParser {
public:
    int ParseLine(const std::string& line) override {
        bytes += line.size();
        return 0;
    }
    size_t bytes = 0;
};

class Store : public TextParser {
public:
    explicit Store(int keys) {
        for (int i = 0; i < keys; ++i) StoreReplace("Section@Key" + std::to_string(i), {"1"});
    }
};

// About 1 MiB of animation-file-like lines.
std::string MegabyteOfText() {
    std::string text;
    for (int i = 0; text.size() < (1 << 20); ++i) {
        text += "[Begin Action " + std::to_string(i) + "] ; comment\r\n0,0, 0,0, 5\r\n\r\n";
    }
    return text;
}

void BM_ReadLinesInMemory(benchmark::State& state) {
    const std::string text = MegabyteOfText();
    for (auto _ : state) {
        SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        Counter counter;
        counter.ReadLines(stream);
        SDL_RWclose(stream);
        benchmark::DoNotOptimize(counter.bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLinesInMemory);

void BM_LoadDeflatedZipMember(benchmark::State& state) {
    const std::string text = MegabyteOfText();
    TempDir dir;
    ZipWriter zip;
    zip.Add("kfm.air", text, ZipWriter::Method::kDeflated);
    const std::string path = dir.Write("kfm.zip", zip.Bytes());
    ResetArchives();
    MountArchive("ARC:", path.c_str());
    for (auto _ : state) {
        Counter counter;
        counter.Load("chars\\kfm\\kfm.air");
        benchmark::DoNotOptimize(counter.bytes);
    }
    FreeArchives();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadDeflatedZipMember)->Unit(benchmark::kMillisecond);

void BM_LoadOneLongLineZipMember(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)) << 20, 'x');
    TempDir dir;
    ZipWriter zip;
    zip.Add("long.def", text, ZipWriter::Method::kDeflated);
    const std::string path = dir.Write("long.zip", zip.Bytes());
    ResetArchives();
    MountArchive("ARC:", path.c_str());
    for (auto _ : state) {
        Counter counter;
        counter.Load("chars\\long\\long.def");
        benchmark::DoNotOptimize(counter.bytes);
    }
    FreeArchives();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadOneLongLineZipMember)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// Lookups of keys that the store holds (a store of 100 keys, and of 2000), each by
// another key; the key texts are made before the loop.
void BM_GetIntInLargeStore(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const Store store(keys);
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i) names.push_back("key" + std::to_string(i));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("section", names[i], 0, 0));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_GetIntInLargeStore)->Arg(100)->Arg(2000);

}  // namespace
