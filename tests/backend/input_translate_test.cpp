// SDL events become the platform's input events: key names, the pointer with y from the bottom,
// buttons, wheel notches, and key repeats dropped.
#include "backend/SdlInput.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

TEST(SdlInputTest, EventsTranslateToInputEvents) {
    SdlInput input;
    // The first id is the keyboard's, so the key press below must come back from device 1.
    input.SetDeviceIds(1, 2, 3);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    // The second argument is the window height, which the pointer's y is measured against.
    auto events = input.Translate(key, 600);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_DeviceId, 1);
    EXPECT_EQ(events[0].m_Control, "enter");
    EXPECT_EQ(events[0].m_Value.x, 1.0f);
    // Only the repeat flag changes; the event is still the same key press.
    key.key.repeat = 1;
    EXPECT_TRUE(input.Translate(key, 600).empty()) << "held keys repeat in SDL, not in the game";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 150;
    events = input.Translate(motion, 600);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_Type, InputEvent::EType::ePointer);
    // SDL counts y down from the top, so 150 in a window 600 high becomes 600 - 150 = 450.
    EXPECT_EQ(events[0].m_Value, Vector2(100.0f, 450.0f)) << "origin bottom left";

    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 10;
    button.button.y = 0;
    events = input.Translate(button, 600);
    // One SDL button event gives two events, the button coming second; a release carries 0.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].m_Control, "rightButton");
    EXPECT_EQ(events[1].m_Value.x, 0.0f);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    events = input.Translate(wheel, 600);
    ASSERT_EQ(events.size(), 1u);
    // Each notch counts 120 and the sign is kept: -2 * 120 = -240.
    EXPECT_EQ(events[0].m_Value, Vector2(0.0f, -240.0f));

    struct Key {
        SDL_Scancode m_Code;
        const char* m_Name;
    };
    // SDL's scancodes place 0 after 9, so both ends of the digits are tried.
    for (const Key& k : {Key{SDL_SCANCODE_A, "a"}, Key{SDL_SCANCODE_0, "0"}, Key{SDL_SCANCODE_9, "9"},
                         Key{SDL_SCANCODE_F12, "f12"}, Key{SDL_SCANCODE_KP_0, "numpad0"},
                         Key{SDL_SCANCODE_UP, "upArrow"}, Key{SDL_SCANCODE_ESCAPE, "escape"}}) {
        EXPECT_EQ(SdlInput::KeyName(k.m_Code).value_or("?"), k.m_Name);
    }
    // A key without a name gives an empty optional.
    EXPECT_FALSE(SdlInput::KeyName(SDL_SCANCODE_CAPSLOCK));
}

}  // namespace
}  // namespace zp
