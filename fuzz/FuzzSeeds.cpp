// Writes seed inputs for the fuzz targets: fuzz_seeds OUTPUT_DIR makes OUTPUT_DIR/<target>/seed_N files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "ProfileFuzzInput.h"
#include "online/NetworkMessageFrame.h"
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

// Every file of a folder of data/ whose name ends in suffix.
std::vector<Bytes> DataFiles(const std::string& folder, const std::string& suffix) {
    std::vector<Bytes> seeds;
    std::error_code error;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(ZP_DATA_DIR) / folder, error)) {
        if (file.path().string().ends_with(suffix)) {
            std::ifstream in(file.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return seeds;
}

std::vector<Bytes> PostInitSeeds() {
    const auto entries = zp::fuzz::ProfileEntries();
    return {Text(""), Text(zp::PersistentDataContainer::FormatPostInitList(entries)),
            Text(zp::PersistentDataContainer::FormatPostInitList({entries.data(), 1}))};
}

// A fresh profile as its first start-up leaves it, and one with a per-player list registered after.
std::vector<Bytes> ProfileStoreSeeds() {
    std::vector<Bytes> seeds{Text("")};
    const auto entries = zp::fuzz::ProfileEntries();
    zp::MemoryPrefStore store;
    zp::PersistentDataContainer profile(store, [](std::string_view, std::string_view, std::string_view) {});
    profile.SetPersistentDataFields(entries);
    profile.Init();
    seeds.push_back(Text(zp::fuzz::DumpStore(store, zp::fuzz::ProfileKeys(entries))));
    const zp::PersistentDataCheckSumEntry late("Late", "List", 3, "Int", {"1", "2", "3"}, false);
    (void)profile.SetPersistentDataFieldPostInit(late);
    auto withLate = entries;
    withLate.push_back(late);
    seeds.push_back(Text(zp::fuzz::DumpStore(store, zp::fuzz::ProfileKeys(withLate))));
    return seeds;
}

}  // namespace

// Frames a link sends and frames the server sends, of every payload kind.
std::vector<Bytes> LinkFrameSeeds() {
    using Frame = zp::NetworkMessageFrame;
    std::vector<Bytes> seeds;
    seeds.push_back(
        Frame::BuildOutgoing(Frame::ERoute::eControl, 0, *Frame::MakeTextPayload({"GetNumConnected", "0"})));
    seeds.push_back(Frame::BuildOutgoing(Frame::ERoute::eControl, 0,
                                         *Frame::MakeCommandPayload("DHKeyExchange", Bytes(128, 0x5a))));
    seeds.push_back(
        Frame::BuildOutgoing(Frame::ERoute::eRelay, 3,
                             *Frame::MakeTypedPayload({"CUEBALLHIT", "0.5", "True", "7", "abc"}, "6fbit")));
    Frame::Incoming relayed;
    relayed.m_Relayed = true;
    relayed.m_HashCount = 3;
    relayed.m_RelayOrder = 4;
    relayed.m_Kind = Frame::EPayloadKind::eSixBitText;
    relayed.m_Hash = Frame::Hash(3, "SYNC");
    seeds.push_back(Frame::BuildIncoming(relayed, Frame::EncodeSixBit("SYNC")));
    return seeds;
}

std::vector<Bytes> SixBitSeeds() {
    std::vector<Bytes> seeds;
    for (const char* text : {"Ab", "Ab9", "Ab9z", "CUEBALLHIT",
                             "SYNC\x01"
                             "1\x01"
                             "2"}) {
        seeds.push_back(zp::NetworkMessageFrame::EncodeSixBit(text));
    }
    return seeds;
}

// Runs of messages for the server target: connection byte, two length bytes, the message (the top
// bit of the connection byte has the harness encrypt it for the agreed connection 0).
std::vector<Bytes> LinkServerSeeds() {
    using Frame = zp::NetworkMessageFrame;
    const auto record = [](uint8_t head, const Bytes& message) {
        Bytes bytes = {head, static_cast<uint8_t>(message.size() & 0xff),
                       static_cast<uint8_t>(message.size() >> 8)};
        bytes.insert(bytes.end(), message.begin(), message.end());
        return bytes;
    };
    Bytes run = record(0x80, Frame::BuildOutgoing(Frame::ERoute::eControl, 1,
                                                  *Frame::MakeTextPayload({"GetNumConnected", "0"})));
    const Bytes relay = record(
        0x80, Frame::BuildOutgoing(Frame::ERoute::eRelay, 2, *Frame::MakeTextPayload({"SYNC", "1", "2"})));
    run.insert(run.end(), relay.begin(), relay.end());
    const Bytes other =
        record(1, Frame::BuildOutgoing(Frame::ERoute::eControl, 0,
                                       *Frame::MakeCommandPayload("DHKeyExchange", Bytes{2})));
    run.insert(run.end(), other.begin(), other.end());
    return {run, record(2, Frame::BuildOutgoing(Frame::ERoute::eControl, 0, *Frame::MakeTextPayload({"x"})))};
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    WriteSeeds(root / "fuzz_decompress", DecompressSeeds());
    WriteSeeds(root / "fuzz_savepoint_record", SavePointRecordSeeds());
    WriteSeeds(root / "fuzz_savepoint_text", SavePointTextSeeds());
    std::vector<Bytes> settings = DataFiles(".", ".json");
    settings.push_back(Text(R"({"keys":{"statsKey":5},"list":[1,null],"deep":{"a":{"b":{"c":1e300}}}})"));
    WriteSeeds(root / "fuzz_settings", settings);
    WriteSeeds(root / "fuzz_ball_layout", DataFiles("layouts", ".txt"));
    WriteSeeds(root / "fuzz_input_replay", DataFiles("input", ".replay"));
    WriteSeeds(root / "fuzz_postinit_list", PostInitSeeds());
    WriteSeeds(root / "fuzz_profile_store", ProfileStoreSeeds());
    WriteSeeds(root / "fuzz_link_frame", LinkFrameSeeds());
    WriteSeeds(root / "fuzz_six_bit", SixBitSeeds());
    WriteSeeds(root / "fuzz_link_server", LinkServerSeeds());
    return 0;
}
