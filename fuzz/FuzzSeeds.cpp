// Writes seed inputs for the fuzz targets: fuzz_seeds OUTPUT_DIR makes OUTPUT_DIR/<target>/seed_N files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/codec/Record.h"
#include "profile/CompressionUtils.h"
#include "profile/SavePointManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

void WriteSeeds(const std::filesystem::path& folder, const std::vector<Bytes>& seeds) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(folder / ("seed_" + std::to_string(i)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()),
                  static_cast<std::streamsize>(seeds[i].size()));
    }
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::vector<Bytes> DecompressSeeds() {
    std::vector<Bytes> seeds;
    std::string table;
    for (int i = 0; i < 40; ++i) {
        table += "Player" + std::to_string(i) + "\x01" + std::to_string(1000 + i * 7) + "\n";
    }
    for (const Bytes& data : {Bytes{}, Text("0123456789"), Text(std::string(1000, 'a')), Text(table)}) {
        if (auto payload = zp::CompressionUtils::Compress(data)) {
            seeds.push_back(std::move(*payload));
        }
    }
    return seeds;
}

zp::ChampionshipSaveDataForm SampleRecord(int balls) {
    zp::ChampionshipSaveDataForm form;
    std::vector<zp::ChampionshipSaveDataForm::BallPosition> positions;
    for (int i = 0; i < balls; ++i) {
        positions.push_back({i == 0 ? "CueBall" : "Ball" + std::to_string(i),
                             -1.5f + 0.2f * static_cast<float>(i), 3.25f - 0.4f * static_cast<float>(i)});
    }
    form.m_BallPositionDataStr = *zp::ChampionshipSaveDataForm::FormatBallPositions(positions);
    form.m_BallActiveFlags = balls > 0 ? 1 : 0;
    form.m_RacksForEachPlayer = {1, 2};
    form.m_PlayerAtTheTableIndex = 1;
    form.m_BallGroupForPlayer = zp::ChampionshipSaveDataForm::EBallGroups::eSpots;
    form.m_FirstToFrames = 3;
    form.m_BreakFlag = true;
    return form;
}

std::vector<Bytes> SavePointRecordSeeds() {
    std::vector<Bytes> seeds;
    for (int balls : {0, 1, 16}) {
        seeds.push_back(*zp::EncodeRecord(SampleRecord(balls)));
    }
    return seeds;
}

std::vector<Bytes> SavePointTextSeeds() {
    std::vector<Bytes> seeds{Text("Empty")};
    for (int balls : {1, 16}) {
        if (auto text = zp::SavePointManager::EncodeStoredText(SampleRecord(balls))) {
            seeds.push_back(Text(*text));
        }
    }
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    WriteSeeds(root / "fuzz_decompress", DecompressSeeds());
    WriteSeeds(root / "fuzz_savepoint_record", SavePointRecordSeeds());
    WriteSeeds(root / "fuzz_savepoint_text", SavePointTextSeeds());
    return 0;
}
