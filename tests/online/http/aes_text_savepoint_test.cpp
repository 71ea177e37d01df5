// A stored save point is the AES text helper's form of the record's Base64 with the save-point key, so
// either side can read what the other wrote.
#include "app/globals/GameSettings.h"
#include "online/http/ZanthServerLib.h"
#include "platform/crypto/Base64.h"
#include "profile/store/SavePointManager.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

TEST(AesTextSavePointTest, StoredSavePointsAreTheHelpersTextForm) {
    GameSettings::LoadText("{}");
    ChampionshipSaveDataForm form;
    form.m_BallPositionDataStr = "CueBall:0.5:-2.25:OneBall:1E-05:3";
    form.m_BallActiveFlags = 0b11;
    form.m_RacksForEachPlayer = {1, 0};
    form.m_OppRank = 4;

    const auto stored = SavePointManager::EncodeStoredText(form);
    ASSERT_TRUE(stored);
    const std::string key = GameSettings::SavePointKey();
    const auto plain = ZanthServerLib::EncryptDecrypt::DecryptBase64(*stored, key);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, Base64::Encode(*EncodeRecord(form)));

    const auto written = ZanthServerLib::EncryptDecrypt::EncryptBase64(*plain, key);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, *stored);
    EXPECT_EQ(SavePointManager::DecodeStoredText(*written), form);
    GameSettings::Reset();
}

}  // namespace
}  // namespace zp
