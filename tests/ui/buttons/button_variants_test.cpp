// The button variants as a person meets them, every press through the platform's event queue: a
// scrollable line tells a tap from a drag, a toggle flips with its two sounds, a radio group keeps
// one member on, stored states show at turn-on without a press and survive a restart of the
// profile, and a text toggle switched twice quickly ends showing its last state.
#include "ui/widgets_fixture.h"

#include "app/pools/ObjectPool.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "ui/buttons/MenuButtonMeshHoldable.h"
#include "ui/buttons/MenuButtonMeshScrollable.h"
#include "ui/buttons/MenuButtonMeshToggleBase.h"
#include "ui/buttons/MenuButtonMeshToggleDefinition.h"
#include "ui/buttons/MenuButtonMeshToggleText.h"

#include <functional>
#include <string>
#include <vector>

namespace zp {
namespace {

// Builds buttons in code, drives them with simulated touches and compares press counts, on/off
// flags, shown texts, sounds and stored values. MakeButton assembles a button while its object is
// inactive and then wakes it; TurnOn shows it and lets it fade in. PressesOver runs an action with
// a per-frame poll attached and returns how many presses the poll saw. Tests of stored state
// destroy the widgets, reopen the profile and build them again, so that what appears afterwards
// comes from the store.
class ButtonVariantsTest : public test::WidgetFixture {
protected:
    // A button 200 x 60 pixels centred on the point, with a picture and a text; set up by the
    // caller's function before it wakes, as a scene build does.
    template <class T>
    T& MakeButton(const std::string& name, float x, float y, const std::function<void(T&)>& setUp = {}) {
        SceneObject& root = CreateObject(name);
        // Kept inactive until the end, because waking reads fields that setUp fills in, such as
        // the persistent names and the radio list.
        root.SetActive(false);
        root.GetTransform().SetPosition({x, y, 0.0f});
        root.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(200.0f, 60.0f, 0.0f));
        SceneObject& picture = CreateObject("Texture0", &root);
        picture.AddComponent<MeshFilter>().SetSharedMesh(std::make_shared<Mesh>("Quad"));
        picture.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>("Face", "Unlit"));
        CreateObject("Text0", &root).AddComponent<TextMesh>().SetText(name);
        T& button = root.AddComponent<T>();
        if (setUp) {
            setUp(button);
        }
        // Waking is enough to register a stored toggle: the Sfx test finds its value in the
        // profile right after this call, before any turn-on.
        root.SetActive(true);
        return button;
    }
    // Turned on and faded in, with a touch-free frame seen.
    void TurnOn(MenuButtonMesh& button) {
        button.TurnOnOffManually(true, {});
        FramesFor(0.5);
    }
    // Polls the button once per frame, as a controller does, counting the presses.
    int PressesOver(MenuButtonMesh& button, const std::function<void()>& act) {
        // The hook counts frames in which the button reports a press, so act must run enough
        // frames for the press to be seen. It is removed before returning because it refers to the
        // local counter. Passing TurnOn as the action checks that turning on does not count as a
        // press.
        int presses = 0;
        m_Poll = m_Runtime.AddHook(Runtime::EHook::eAnimation, [&] { presses += button.HasButtonBeenPressed() ? 1 : 0; });
        act();
        m_Runtime.RemoveHook(m_Poll);
        return presses;
    }
    // Reads the first text mesh itself, since GetText on a toggle answers with its state instead.
    // A button without texts makes at() throw.
    static std::string ShownText(const MenuButtonMesh& button) {
        return button.GetTextInfos().at(0).m_ButtonTextMesh.Get()->GetText();
    }

    // Holds one hook id at a time, so PressesOver must not be called from inside another call's
    // action: the inner id would replace the outer one and the outer hook would stay attached.
    Runtime::HookId m_Poll = 0;
};

TEST_F(ButtonVariantsTest, AScrollableLineTellsATapFromADrag) {
    auto& line = MakeButton<MenuButtonMeshScrollable>("Line", 400, 300);
    TurnOn(line);
    struct Case {
        const char* m_What;
        double m_HeldSeconds;
        float m_DragPixels;  // along x after the hold; 0.04 of the 800 pixel width is 32
        int m_Presses;
    };
    // The rows bracket two limits. A press needs more than 0.05 s, and 0.1 s is enough; a drag of
    // 20 pixels, 20 / 800 = 0.025 of the width, is tolerated, while 32 pixels, 0.04, cancels.
    const Case cases[] = {
        {"a 0.05 s tap is too short", 0.05, 0.0f, 0},
        {"a 0.1 s tap presses on release", 0.1, 0.0f, 1},
        {"held 0.2 s then dragged 0.04 never presses", 0.2, 32.0f, 0},
        {"a drag under the cancel distance still presses", 0.2, 20.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        const int presses = PressesOver(line, [&] {
            Frame({Down(400, 300)});
            FramesFor(c.m_HeldSeconds);
            // A row without a drag sends no move event at all. After a move, three frames pass so
            // that the button has reacted before its brightness is read.
            if (c.m_DragPixels > 0.0f) {
                Frame({Move(400 + c.m_DragPixels, 300)});
                Frames(3);
            }
            // Read before the finger lifts: 0.5 means a release now would press, 1.0 means the
            // touch is too short so far or was cancelled by the drag.
            EXPECT_EQ(line.GetBrightnessFrac(static_cast<int>(EButtonBrightnessChannels::eSemiPress)),
                      c.m_Presses > 0 ? 0.5f : 1.0f)
                << "darkened while the rest counts as a press";
            // Released where the drag ended. The extra frames stay inside the action so the poll
            // catches a press made on release, and the next row starts with no finger down on the
            // same button.
            Frame({Up(400 + c.m_DragPixels, 300)});
            Frames(3);
        });
        EXPECT_EQ(presses, c.m_Presses);
    }
}

TEST_F(ButtonVariantsTest, AHoldableButtonReportsEveryFrameTheFingerRests) {
    auto& repeat = MakeButton<MenuButtonMeshHoldable>("Repeat", 400, 300);
    TurnOn(repeat);
    Frame({Down(400, 300)});
    int heldFrames = 0;
    // No touch events arrive in these frames; the finger simply stays down, and the button must
    // still report it in all five. The frame of the touch itself is not counted.
    for (int i = 0; i < 5; ++i) {
        Frame();
        heldFrames += repeat.IsButtonBeingHeld() ? 1 : 0;
    }
    EXPECT_EQ(heldFrames, 5);
    Frame({Up(400, 300)});
    Frame();
    EXPECT_FALSE(repeat.IsButtonBeingHeld());
}

TEST_F(ButtonVariantsTest, AToggleTappedTwiceIsOnThenOffWithBothSounds) {
    auto& toggle = MakeButton<MenuButtonMeshToggleBase>("Music", 400, 300);
    TurnOn(toggle);
    EXPECT_FALSE(toggle.GetButtonOnFlag());
    int presses = PressesOver(toggle, [&] { Tap(400, 300); });
    EXPECT_TRUE(toggle.GetButtonOnFlag());
    EXPECT_EQ(toggle.GetText(0), "On");
    presses += PressesOver(toggle, [&] { Tap(400, 300); });
    EXPECT_FALSE(toggle.GetButtonOnFlag());
    EXPECT_EQ(toggle.GetText(3), "Off") << "every text index reads the state";
    EXPECT_EQ(ShownText(toggle), "Music") << "whatever the text mesh shows";
    EXPECT_EQ(presses, 2);
    // Turning on plays "Press" and turning off plays "ToggleOff", one sound per tap.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Press", "ToggleOff"}));
}

TEST_F(ButtonVariantsTest, SetOnOffOnAShownTogglePressesItOnce) {
    auto& toggle = MakeButton<MenuButtonMeshToggleBase>("Music", 400, 300);
    TurnOn(toggle);
    const int presses = PressesOver(toggle, [&] {
        // Both calls come before the next frame, so the second has to be dropped although the poll
        // has not yet seen the first one's press. The two frames afterwards give the poll its
        // chance to count.
        toggle.SetOnOff(true);
        toggle.SetOnOff(true);  // already on: no second press
        Frames(2);
    });
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(toggle.GetButtonOnFlag());
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Press"}));
}

// The group lists are set before the members wake, so each is built with the others' objects.
TEST_F(ButtonVariantsTest, ARadioGroupKeepsOneMemberOnAndRemembersItAfterARestart) {
    SceneObject* objects[3] = {};
    MenuButtonMeshToggleBase* members[3] = {};
    const auto makeGroup = [&] {
        // All three objects are created before a list is filled, because each member's list holds
        // pointers to the whole group.
        for (int i = 0; i < 3; ++i) {
            objects[i] = &CreateObject("Radio" + std::to_string(i));
        }
        for (int i = 0; i < 3; ++i) {
            objects[i]->SetActive(false);
        }
        for (int i = 0; i < 3; ++i) {
            SceneObject& root = *objects[i];
            // Centres at x 150, 400 and 650, so the taps at 400 below reach the middle member
            // alone.
            root.GetTransform().SetPosition({150.0f + 250.0f * static_cast<float>(i), 300.0f, 0.0f});
            root.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(200.0f, 60.0f, 0.0f));
            CreateObject("Text0", &root).AddComponent<TextMesh>();
            members[i] = &root.AddComponent<MenuButtonMeshToggleBase>();
            members[i]->m_PersistentDataThread = "Gallery";
            members[i]->m_PersistentDataName = "Radio" + std::to_string(i);
            members[i]->m_ButtonStartsOn = i == 0;
            members[i]->m_RadioGroupButtons = {objects[0], objects[1], objects[2]};  // lists itself too
        }
        // Woken in a pass of its own: activated inside the loop above, the first member would wake
        // while the other two objects had no toggle component yet.
        for (SceneObject* object : objects) {
            object->SetActive(true);
        }
        for (MenuButtonMeshToggleBase* member : members) {
            member->TurnOnOffManually(true, {});
        }
        FramesFor(0.5);
    };
    const auto states = [&] {
        return std::vector<bool>{members[0]->GetButtonOnFlag(), members[1]->GetButtonOnFlag(),
                                 members[2]->GetButtonOnFlag()};
    };
    makeGroup();
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false})) << "a new profile shows the editor's start";
    EXPECT_EQ(members[0]->GetRadioButtonList().size(), 2u) << "the others, not itself";

    EXPECT_EQ(PressesOver(*members[1], [&] { Tap(400, 300); }), 1);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(PressesOver(*members[1], [&] { Tap(400, 300); }), 0) << "the member that is on ignores a press";
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    // One sound for two taps: the first member going off is silent, and so is the ignored second
    // tap.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Press"}));

    // Acts out a restart: the old group goes, the profile is reopened and the same names are built
    // again. The first member is again set to start on, so finding the second one on shows that
    // the stored value wins over the start value.
    for (SceneObject* object : objects) {
        object->Destroy();
    }
    Frame();
    OpenProfile();
    makeGroup();
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false})) << "shown at turn-on from the restarted profile";
    // The sound list carries on across the rebuild, so the one entry is still the earlier tap's
    // "Press".
    EXPECT_EQ(SoundsPlayed().size(), 1u) << "without a press";
}

TEST_F(ButtonVariantsTest, AStoredToggleShowsItsStateAtTurnOnAndAfterARestart) {
    const auto make = [&] {
        return &MakeButton<MenuButtonMeshToggleText>("Sfx", 400, 300, [](MenuButtonMeshToggleText& toggle) {
            toggle.m_PersistentDataThread = "Gallery";
            toggle.m_PersistentDataName = "SfxOn";
            // Starts on, so that the tap below stores the opposite, and an "off" after the restart
            // cannot be mistaken for the start value.
            toggle.m_ButtonStartsOn = true;
            toggle.m_TextToSetWhenOn = {ToggleTextInfo{0.0f, "Sounds on", 0}};
            toggle.m_TextToSetWhenOff = {ToggleTextInfo{0.0f, "Sounds off", 0}};
        });
    };
    MenuButtonMeshToggleText* toggle = make();
    EXPECT_TRUE(Profile().GetBool("Gallery", "SfxOn", -1)) << "registered with the editor's start";
    TurnOn(*toggle);
    EXPECT_TRUE(toggle->GetButtonOnFlag());
    EXPECT_EQ(ShownText(*toggle), "Sounds on");
    EXPECT_EQ(PressesOver(*toggle, [&] { Tap(400, 300); }), 1);
    // The tap reaches the profile at once, without the toggle being turned off or destroyed first.
    EXPECT_FALSE(Profile().GetBool("Gallery", "SfxOn", -1));
    toggle->GetSceneObject().Destroy();
    Frame();

    OpenProfile();
    toggle = make();
    // The turn-on itself runs under the poll, so a stored state applied as if it were a press
    // would be counted.
    int presses = PressesOver(*toggle, [&] { TurnOn(*toggle); });
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(toggle->GetButtonOnFlag());
    EXPECT_EQ(ShownText(*toggle), "Sounds off") << "shown at once at turn-on";
}

TEST_F(ButtonVariantsTest, AQuickDoubleToggleEndsShowingTheLastState) {
    auto& toggle = MakeButton<MenuButtonMeshToggleText>("Lights", 400, 300, [](MenuButtonMeshToggleText& t) {
        // The on look lands late; the off look at once.
        t.m_TextToSetWhenOn = {ToggleTextInfo{0.3f, "Lights on", 0}};
        t.m_TextToSetWhenOff = {ToggleTextInfo{0.0f, "Lights off", 0}};
    });
    TurnOn(toggle);
    // MakeButton wrote "Lights" into the mesh, so the off text seen here was put there by the
    // turn-on.
    EXPECT_EQ(ShownText(toggle), "Lights off");
    // Polled as a controller does, so the first press does not hold back the second.
    PressesOver(toggle, [&] { Tap(400, 300); });  // on: its text is due in 0.3 s
    EXPECT_EQ(toggle.GetPendingChangeCount(), 1u);
    PressesOver(toggle, [&] { Tap(400, 300); });  // off again before it lands
    EXPECT_FALSE(toggle.GetButtonOnFlag());
    // 0.5 s is longer than the 0.3 s delay, so a change that had survived the second tap would
    // have landed by now and shown "Lights on".
    FramesFor(0.5);
    EXPECT_EQ(ShownText(toggle), "Lights off") << "the first toggle's late change was cancelled";
    EXPECT_EQ(toggle.GetPendingChangeCount(), 0u);
}

TEST_F(ButtonVariantsTest, ADefinitionToggleShowsOneDefinitionForOnAndAnotherForOff) {
    // A button under the persistent root copies its definitions into the engine-wide pool.
    SceneObject& engineRoot = CreateObject("GameEngine");
    // The pool pointer is static and outlives this test, so the old value is kept for the end. The
    // checks here are EXPECTs, which let the body run on to the restore even when one fails.
    ObjectPool* savedPool = Engine::ms_ObjectPoolEngine;
    Engine::ms_ObjectPoolEngine = &engineRoot.AddComponent<ObjectPool>();
    SceneObject* looks[2] = {};
    for (int i = 0; i < 2; ++i) {
        SceneObject& look = m_Runtime.GetWorld().CreateTemplate(i == 0 ? "LookOn" : "LookOff");
        // The picture child is called Texture0, the same name MakeButton gives the button's own
        // picture.
        SceneObject& picture = m_Runtime.GetWorld().CreateObject("Texture0", &look.GetTransform());
        picture.AddComponent<MeshFilter>().SetSharedMesh(std::make_shared<Mesh>("Quad"));
        picture.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>("Look", "Unlit"));
        looks[i] = &look;
    }
    auto& toggle = MakeButton<MenuButtonMeshToggleDefinition>("Lamp", 400, 300, [&](MenuButtonMeshToggleDefinition& t) {
        t.m_PressedDefinitionTemplate = looks[0];
        t.m_ReleasedDefinitionTemplate = looks[1];
        // Parented while the button is still inactive, so when it wakes it already sits under the
        // root whose pool it is expected to use.
        t.GetTransform().SetParent(&engineRoot.GetTransform());
    });
    EXPECT_EQ(toggle.GetObjectPool(), Engine::ms_ObjectPoolEngine);
    EXPECT_EQ(toggle.GetPressedDefinitionName(), "LookOn");
    TurnOn(toggle);
    EXPECT_EQ(toggle.GetDefinitionNameCurrent(), "LookOff") << "the off state shown at turn-on";
    PressesOver(toggle, [&] { Tap(400, 300); });
    EXPECT_TRUE(toggle.GetButtonOnFlag());
    EXPECT_EQ(toggle.GetDefinitionNameCurrent(), "LookOn");
    PressesOver(toggle, [&] { Tap(400, 300); });
    EXPECT_EQ(toggle.GetDefinitionNameCurrent(), "LookOff");
    // The toggle is a child of this root and goes with it, as does the pool. The frame runs while
    // the static pointer still names this pool; afterwards the old pointer returns, so later tests
    // are not left with one to a destroyed component.
    engineRoot.Destroy();
    Frame();
    Engine::ms_ObjectPoolEngine = savedPool;
}

TEST_F(ButtonVariantsTest, SetOnOffWhileOffStoresTheStateForTheNextTurnOn) {
    auto& toggle = MakeButton<MenuButtonMeshToggleBase>("Vibrate", 400, 300, [](MenuButtonMeshToggleBase& t) {
        t.m_PersistentDataThread = "Gallery";
        t.m_PersistentDataName = "VibrateOn";
    });
    // The button is awake but has not been turned on. The value goes straight to the profile while
    // the flag stays off, and the later turn-on picks it up with no press and no sound.
    toggle.SetOnOff(true);
    EXPECT_TRUE(Profile().GetBool("Gallery", "VibrateOn", -1));
    EXPECT_FALSE(toggle.GetButtonOnFlag()) << "an off toggle takes the value at its next turn-on";
    EXPECT_EQ(PressesOver(toggle, [&] { TurnOn(toggle); }), 0);
    EXPECT_TRUE(toggle.GetButtonOnFlag());
    EXPECT_TRUE(SoundsPlayed().empty());
}

}  // namespace
}  // namespace zp
