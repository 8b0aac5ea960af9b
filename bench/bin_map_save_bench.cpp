// The cost of keeping Bin.binmap after every LED of an automatic run with box tracking: a save
// (temporary file, fsync, rename) when a box has taken another bin, and the check that leaves
// the file alone when nothing changed. The scratch folder is made in the working directory: run
// it from the disk a station folder lives on, not from a RAM disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/notifier.h"
#include "handler/bin_map_file.h"
#include "handler/box_book.h"

namespace led {
namespace {

namespace fs = std::filesystem;

// A scratch folder with a Bin.binmap of free boxes, removed afterwards.
class BinMapFolder {
  public:
    BinMapFolder() {
        std::string pattern = (fs::current_path() / "binmap_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        BoxBins bins;
        bins.fill(kNoBin);
        SaveFile(bins);
    }
    ~BinMapFolder() { fs::remove_all(path_); }
    fs::path File() const { return path_ / "Bin.binmap"; }
    void SaveFile(const BoxBins& bins) const {
        // The save only rewrites; the first file is made by hand.
        std::FILE* file = std::fopen(File().c_str(), "wb");
        const std::string bytes = BinMapFileBytes(bins);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

  private:
    fs::path path_;
};

void BM_SaveBinMapFile(benchmark::State& state) {
    BinMapFolder folder;
    BoxBins bins;
    bins.fill(kNoBin);
    int bin = 0;
    for (auto _ : state) {
        bins[0] = bin++ % kNoBin;
        if (!SaveBinMapFile(folder.File(), bins))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveBinMapFile)->Unit(benchmark::kMicrosecond);

// Every LED into box 0 of one bin: after the first, the file already holds the bins.
void BM_RecordDropSameBins(benchmark::State& state) {
    BinMapFolder folder;
    RecordingNotifier notifier;
    BoxBook book(folder.File(), notifier);
    for (auto _ : state) {
        const int box = book.AllocateBox(5, kHandlerBoxes);
        book.RecordDrop({5, box, true});
        if (box != 0)
            book.ClearBoxes();  // full: start again
    }
}
BENCHMARK(BM_RecordDropSameBins)->Unit(benchmark::kMicrosecond);

// Every LED opens a box for another bin: a save each time.
void BM_RecordDropNewBin(benchmark::State& state) {
    BinMapFolder folder;
    RecordingNotifier notifier;
    BoxBook book(folder.File(), notifier);
    int bin = 0;
    for (auto _ : state) {
        book.ClearBoxes();
        const int next = bin++ % 50;
        book.RecordDrop({next, book.AllocateBox(next, kHandlerBoxes), true});
    }
}
BENCHMARK(BM_RecordDropNewBin)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace led
