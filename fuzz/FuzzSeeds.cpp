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
#include "ShippedSettings.h"
#include "app/globals/GlobalsGame.h"
#include "online/http/AssetServerRequestInfo.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/AssetServerFile.h"
#include "online/link/NetworkMessageFrame.h"
#include "platform/codec/Record.h"
#include "platform/crypto/Aes.h"
#include "platform/render/PngImage.h"
#include "profile/device/CompressionUtils.h"
#include "profile/store/SavePointManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The number in a file's name is its index in the list. An empty seed still makes a file, of zero
// bytes, and an empty list makes just the folder. Files left from an earlier, longer list are not
// removed.
void WriteSeeds(const std::filesystem::path& folder, const std::vector<Bytes>& seeds) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(folder / ("seed_" + std::to_string(i)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()),
                  static_cast<std::streamsize>(seeds[i].size()));
    }
}

// Copies the characters without a closing zero byte. A literal passed here ends at its first zero
// character, so a seed that needs one has to be built as Bytes.
Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Payloads at different ends of compressibility: no data, ten different digits, one letter a
// thousand times, and a table of 40 similar lines, from Player0 with 1000 to Player39 with 1273.
// Data that Compress gives nothing for is left out.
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

// A filled-in save record with the given number of balls, the first named CueBall. They lie on a
// slanting line: ball 0 at (-1.5, 3.25), ball 15 at (1.5, -2.75). The formatted positions are
// taken without a check, so the names and values used here must stay ones that FormatBallPositions
// accepts.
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

// No balls, one ball and a full set of sixteen, so the positions text is empty, a single entry and
// a long list in turn.
std::vector<Bytes> SavePointRecordSeeds() {
    std::vector<Bytes> seeds;
    for (int balls : {0, 1, 16}) {
        seeds.push_back(*zp::EncodeRecord(SampleRecord(balls)));
    }
    return seeds;
}

// The same sample records as SavePointRecordSeeds, but in the text form that is stored, preceded
// by the bare word "Empty". A record that cannot be encoded is left out.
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
    // With an error code, a folder that is missing or cannot be opened yields an empty range, and
    // so no seeds, where the plain constructor would throw.
    std::error_code error;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(ZP_DATA_DIR) / folder, error)) {
        // Compares the end of the whole path, so a suffix may be more than an extension, such as
        // "ListLocal.txt". Subfolders are not entered, and the order of the files is up to the
        // file system, so a file's seed number can differ between machines.
        if (file.path().string().ends_with(suffix)) {
            std::ifstream in(file.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return seeds;
}

// An empty list, the full list of entries, and a list of the first entry alone, which needs
// ProfileEntries to give at least one.
std::vector<Bytes> PostInitSeeds() {
    const auto entries = zp::fuzz::ProfileEntries();
    return {Text(""), Text(zp::PersistentDataContainer::FormatPostInitList(entries)),
            Text(zp::PersistentDataContainer::FormatPostInitList({entries.data(), 1}))};
}

// A fresh profile as its first start-up leaves it, and one with a per-player list registered after.
std::vector<Bytes> ProfileStoreSeeds() {
    // The first seed is a store with nothing in it. The next two are dumps of one store taken at
    // two moments, so the order of the calls below matters.
    std::vector<Bytes> seeds{Text("")};
    const auto entries = zp::fuzz::ProfileEntries();
    zp::MemoryPrefStore store;
    zp::PersistentDataContainer profile(store, [](std::string_view, std::string_view, std::string_view) {});
    profile.SetPersistentDataFields(entries);
    profile.Init();
    seeds.push_back(Text(zp::fuzz::DumpStore(store, zp::fuzz::ProfileKeys(entries))));
    // Registered only after Init and after the first dump, so that only the second dump can show
    // what a late list adds.
    const zp::PersistentDataCheckSumEntry late("Late", "List", 3, "Int", {"1", "2", "3"}, false);
    (void)profile.SetPersistentDataFieldPostInit(late);
    // DumpStore is given the keys to write, so the late entry has to join the list its keys are
    // made from. The copy leaves the first list as it was.
    auto withLate = entries;
    withLate.push_back(late);
    seeds.push_back(Text(zp::fuzz::DumpStore(store, zp::fuzz::ProfileKeys(withLate))));
    return seeds;
}

// A seed whose first byte picks what a target does with the rest.
Bytes Tagged(uint8_t tag, std::string_view text) {
    Bytes seed{tag};
    seed.insert(seed.end(), text.begin(), text.end());
    return seed;
}

// Puts a tag byte before binary data, as Tagged does for text. A braced {1} at a call becomes a
// vector holding the single byte 1; front is taken by value, so it can be extended and handed
// back.
Bytes Joined(Bytes front, const Bytes& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// Sixteen characters, the block size of AES, as CBC needs for its vector. It is fixed, so it
// brings no change into the seeds from run to run.
constexpr std::string_view d_SeedIv = "seedVector16Byte";

// If enciphering fails the result is an empty text, so the caller's seed is still written but
// holds at most its tag byte.
std::string Enciphered(std::string_view plain, std::string_view key) {
    return zp::ZanthServerLib::EncryptDecrypt::EncryptBase64(plain, key, d_SeedIv).value_or("");
}

// Record texts, asset names (good, locked, and ones that try to leave the root) and upload fields.
std::vector<Bytes> WebRequestSeeds() {
    const auto& keys = zp::GlobalsGame::GetServerKeys();
    return {Text("Pack_1.bytes"),
            Text("Locked.bytes"),
            Text("Pic-2"),
            Text("Escape.bytes"),
            Text("../../outside/Secret"),
            Text("Up/Secret.bytes"),
            Text("record\twith\x01 control\\bytes\n"),
            Text(R"(line\nbreak\ttab\r\x7F\xZZ\)"),
            Text(Enciphered("AbCdEfGhIjKlMnOp", keys.d_StatsKey)),
            Text(Enciphered("Event$Ver:18", keys.d_CrashLogKey))};
}

// Request heads as clients send them, and a few that are refused.
std::vector<Bytes> HttpHeadSeeds() {
    // The blank line (\r\n\r\n) closes each head. Among the odd ones are a query with a %u escape
    // beside an ordinary %2B, a head with both Transfer-Encoding and Content-Length, and a last
    // one with an empty target and a header line without a colon.
    return {Text("GET /ZanthLobbyPool/getdate.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
            Text("GET /ZanthLobbyPool/addstat.php?data=a%2Bb&data1=%u00e9+x HTTP/1.1\r\nHost: a\r\n"
                 "Content-Length: 3\r\n\r\n"),
            Text("HEAD /ZanthLobbyPool/Data/Pack_1.bytes HTTP/1.0\r\n\r\n"),
            Text("GET /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n"),
            Text("POST / HTTP/1.1\r\n\r\n"),
            Text("GET  HTTP/1.1\r\nBad header\r\n\r\n")};
}

// The two pages, each as downloaded (enciphered under its key) and as plain text (tag bit 1).
std::vector<Bytes> ServerReplySeeds() {
    const auto& keys = zp::GlobalsGame::GetServerKeys();
    // The info page's key is an eight-character prefix followed by the configured key, while the
    // date page below uses its configured key alone.
    const std::string infoKey = "Fz8RnD0m" + keys.d_ServerInfoDecryptionKey;
    std::vector<Bytes> seeds;
    for (const char* info : {"poolinfo:1,online,18,1,127.0.0.1,14242,127.0.0.2:127.0.0.3,14243",
                             "poolinfo,offline:123456:654321,18,0,game.example.com,1,,65535",
                             "poolinfo,online,8,1,a,1,b,2", "otherinfo,online,18,1,a,1,b,2"}) {
        // Bit 0 of the tag picks the page (0 info, 1 date) and bit 1 says plain text, so info goes
        // out under 0 and 2, and dates under 1 and 3. The plain copies let changed bytes reach the
        // parser without having to survive deciphering.
        seeds.push_back(Tagged(0, Enciphered(info, infoKey)));
        seeds.push_back(Tagged(2, info));
    }
    // An ordinary date, a real leap day, a 29 February in a year that has none, and the year zero.
    for (const char* date : {"2026-12-28", "2024-2-29", "2023-2-29", "0-1-1"}) {
        seeds.push_back(Tagged(1, Enciphered(date, keys.d_GetDateOnServerDecryptionKey)));
        seeds.push_back(Tagged(3, date));
    }
    return seeds;
}

// A packed file as downloaded, its cipher bytes alone, and payloads to pack.
std::vector<Bytes> AssetFileSeeds() {
    const std::string key = zp::AssetServerRequestInfo::GetAssetEncryptionKey();
    const std::string iv = zp::ZanthServerLib::EncryptDecrypt::DefaultIv();
    // The tag says what follows: 0 a packed file, 1 cipher bytes alone, 2 a payload in the clear.
    // The first seed has the tag and no payload at all.
    std::vector<Bytes> seeds{Tagged(2, ""), Tagged(2, "pool_comp_A1,0,30:12:2026,8Ball\n")};
    const Bytes payload = Text("10,Starter8Ball,Starter/8-Ball,First steps");
    if (auto file =
            zp::AssetServerFile::Pack(payload, key, iv, zp::AssetServerRequestInfo::GetAssetHashKey())) {
        seeds.push_back(Joined({0}, *file));
    }
    // The same payload under the same key and vector as the packed file above, but with nothing
    // around the cipher bytes.
    if (auto cipher = zp::Aes::EncryptCbc(zp::Aes::BytesOf(key), zp::Aes::BytesOf(iv), payload)) {
        seeds.push_back(Joined({1}, *cipher));
    }
    return seeds;
}

// AES texts under the target's two keys, with and without their vector, and plain texts.
std::vector<Bytes> DecipherTextSeeds() {
    // The second text is broken on purpose: 0xC3 opens a two-byte UTF-8 character, but 0x28 cannot
    // continue one.
    std::vector<Bytes> seeds{Tagged(0, "plain\r\nsecond line"), Tagged(1, "\xC3\x28 not UTF-8")};
    // Of 16 and 32 bytes, the key lengths of AES-128 and AES-256. The tag is the index of the key,
    // so the order here has to match the target's.
    const std::string_view keys[] = {"fuzzKey16Bytes!!", "fuzzKey32BytesLongEnoughForAes!!"};
    for (uint8_t tag = 0; tag < 2; ++tag) {
        seeds.push_back(Tagged(tag, Enciphered("2026-12-28", keys[tag])));
        seeds.push_back(Tagged(
            tag, zp::ZanthServerLib::EncryptDecrypt::EncryptBase64("no vector", keys[tag]).value_or("")));
    }
    return seeds;
}

// Two bytes of days after 1 January 1990, a tag (bit 0: competitions, bit 1: a game-type filter), the list.
Bytes DatedList(int days, uint8_t tag, std::string_view list) {
    // The day count goes low byte first: 13217 is 0x33A1 and is written as A1 33. Two bytes hold 0
    // to 65535.
    Bytes seed{static_cast<uint8_t>(days & 0xFF), static_cast<uint8_t>(days >> 8), tag};
    seed.insert(seed.end(), list.begin(), list.end());
    return seed;
}

std::vector<Bytes> ContentListSeeds() {
    std::vector<Bytes> seeds;
    // 36 years from 1990 to 2025 are 13140 days plus 9 leap days, 13149; January, February and
    // nine days of March add 68.
    constexpr int d_Mar2026 = 13217;  // 10 March 2026
    for (const Bytes& list : DataFiles("challenges", "ListLocal.txt")) {
        const std::string text(list.begin(), list.end());
        seeds.push_back(DatedList(d_Mar2026, 0, text));
    }
    // Hand-written rows mixing \r\n and \n line ends, with a last row that stops after four fields
    // and has no line end.
    seeds.push_back(DatedList(d_Mar2026, 0,
                              "305,March,a,b,c,d,e,f,g,h,i,-1,0,02-03-1990,0\r\n"
                              "10,Open,a,b,c,d,e,f,g,h,i,2,0,30-12-2026,3\n10,Short,a,b"));
    // The rows have four or five fields, closing dates on either side of the chosen day
    // (30:12:2026 and 05:01:1991), and both 8Ball and 9Ball, so the date and the filter have
    // something to tell apart.
    const char* competitions =
        "pool_comp_A1,0,30:12:2026,8Ball\npool_comp_B2,1,30:12:2026,8Ball\n"
        "pool_comp_E5,0,30:12:2026,9Ball,01:01:2026\npool_comp_rep_M2025,0,05:01:1991,8Ball,01:01:1991\n";
    seeds.push_back(DatedList(d_Mar2026, 1, competitions));
    // Tag 3 sets both bits: the same competitions again, now with the game-type filter on.
    seeds.push_back(DatedList(d_Mar2026, 3, competitions));
    return seeds;
}

// Each picture as it is (tag 0) and with its chunk checksums put right by the target (tag 1).
std::vector<Bytes> PngSeeds() {
    std::vector<Bytes> files = DataFiles("atlases", ".png");
    // A tiny picture, 3 by 2, with its six pixels at full, partial and zero alpha. It gives the
    // target a small valid file to change, even when the atlas folder yields none.
    zp::PngImage image;
    image.m_Width = 3;
    image.m_Height = 2;
    image.m_Pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                      {1, 2, 3, 4},     {9, 9, 9, 9},     {0, 0, 0, 255}};
    if (auto file = image.Encode()) {
        files.push_back(std::move(*file));
    }
    std::vector<Bytes> seeds;
    for (const Bytes& file : files) {
        seeds.push_back(Joined({0}, file));
        // PNG chunks end in a CRC, so a changed byte normally gets a file refused at that check.
        // With the checksums put right, changes reach the code behind it.
        seeds.push_back(Joined({1}, file));
    }
    return seeds;
}

// Tag 0 marks the files in venues and tag 1 those in its bundles folder. DataFiles does not enter
// subfolders, so no bundle turns up under tag 0 as well.
std::vector<Bytes> VenueSeeds() {
    std::vector<Bytes> seeds;
    for (const Bytes& file : DataFiles("venues", ".json")) {
        seeds.push_back(Joined({0}, file));
    }
    for (const Bytes& file : DataFiles("venues/bundles", ".json")) {
        seeds.push_back(Joined({1}, file));
    }
    return seeds;
}

// No text, one ball, sixteen balls, and a line at the edges of float: 1e-45 rounds to the smallest
// value above zero, -0 keeps its sign, and 3.4028235e38 is the largest finite value.
std::vector<Bytes> BallPositionSeeds() {
    return {Text(""), Text(SampleRecord(1).m_BallPositionDataStr),
            Text(SampleRecord(16).m_BallPositionDataStr), Text("CueBall:1e-45:-0:Ball1:3.4028235e38:-1.5")};
}

}  // namespace

// Frames a link sends and frames the server sends, of every payload kind.
std::vector<Bytes> LinkFrameSeeds() {
    using Frame = zp::NetworkMessageFrame;
    std::vector<Bytes> seeds;
    seeds.push_back(
        Frame::BuildOutgoing(Frame::ERoute::eControl, 0, *Frame::MakeTextPayload({"GetNumConnected", "0"})));
    // Round brackets make 128 copies of one byte; braces would make a vector of just two bytes.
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
    // The hash is taken over the same count and text that the frame carries. Change m_HashCount or
    // "SYNC" in one place only and the seed no longer agrees with itself.
    relayed.m_Hash = Frame::Hash(3, "SYNC");
    seeds.push_back(Frame::BuildIncoming(relayed, Frame::EncodeSixBit("SYNC")));
    return seeds;
}

// Texts of two, three, four and ten characters, then fields parted by \x01. That literal is split
// because a hex escape takes every hex digit after it: "\x011" would be read as one escape, not as
// \x01 and the digit 1.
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
    // Wraps a message for the run: the connection byte, then the length low byte first, so 300
    // bytes give 2C 01. Messages must stay below 65536 bytes, or the length would not match what
    // follows.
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
    // Connection 1 with the top bit clear, so the harness passes it on unencrypted, in the same
    // run as the two messages for connection 0. Bytes{2} is one byte of value 2, not two zero
    // bytes.
    const Bytes other =
        record(1, Frame::BuildOutgoing(Frame::ERoute::eControl, 0,
                                       *Frame::MakeCommandPayload("DHKeyExchange", Bytes{2})));
    run.insert(run.end(), other.begin(), other.end());
    // Two seeds: the run of three messages over two connections, and a single short message on
    // connection 2.
    return {run, record(2, Frame::BuildOutgoing(Frame::ERoute::eControl, 0, *Frame::MakeTextPayload({"x"})))};
}

// Each folder is named after the target that reads it, and each group puts its bytes in the layout
// that target expects, tags included. A change to a target's layout has to be made in its group
// here too.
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
    // Valid JSON with values a settings reader may not expect: a number as a key, a null inside a
    // list, and 1e300, too large for a float, several objects deep.
    settings.push_back(Text(R"({"keys":{"statsKey":5},"list":[1,null],"deep":{"a":{"b":{"c":1e300}}}})"));
    WriteSeeds(root / "fuzz_settings", settings);
    WriteSeeds(root / "fuzz_ball_layout", DataFiles("layouts", ".txt"));
    WriteSeeds(root / "fuzz_input_replay", DataFiles("input", ".replay"));
    WriteSeeds(root / "fuzz_match_script", DataFiles("match", ".txt"));
    WriteSeeds(root / "fuzz_postinit_list", PostInitSeeds());
    WriteSeeds(root / "fuzz_profile_store", ProfileStoreSeeds());
    // Stays ahead of the groups that ask for server and asset keys, the first of which is
    // WebRequestSeeds on the next line.
    zp::fuzz::InstallShippedSettings();
    WriteSeeds(root / "fuzz_web_request", WebRequestSeeds());
    WriteSeeds(root / "fuzz_http_head", HttpHeadSeeds());
    WriteSeeds(root / "fuzz_server_replies", ServerReplySeeds());
    WriteSeeds(root / "fuzz_asset_file", AssetFileSeeds());
    WriteSeeds(root / "fuzz_decipher_text", DecipherTextSeeds());
    WriteSeeds(root / "fuzz_content_lists", ContentListSeeds());
    WriteSeeds(root / "fuzz_png", PngSeeds());
    WriteSeeds(root / "fuzz_venue_catalogue", VenueSeeds());
    WriteSeeds(root / "fuzz_achievement_definitions", DataFiles(".", ".csv"));
    WriteSeeds(root / "fuzz_ball_positions", BallPositionSeeds());
    WriteSeeds(root / "fuzz_link_frame", LinkFrameSeeds());
    WriteSeeds(root / "fuzz_six_bit", SixBitSeeds());
    WriteSeeds(root / "fuzz_link_server", LinkServerSeeds());
    return 0;
}
