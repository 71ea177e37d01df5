/*
 * Shows a list of pop-up kinds one after another through the message scheduler and starts again
 * when the last has gone. Each round keeps one request per kind; ScheduleDue hands over those
 * whose turn has come, and MakeForm builds the form with callbacks that lead back to this object.
 * Modal boxes are marked as ended by OnEnded, non-modal ones by polling the scheduler in Update.
 * The request list, the kinds and the callbacks share one index, so the kinds must not change
 * during a round.
 */
#include "game/PopUpGalleryController.h"

#include "game/SceneFileComponents.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>

namespace zp {

namespace {

using EPopUpTypes = MessagePopUpForm::EPopUpTypes;
using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

// The highest enum value that KindByName tries; a kind with a larger number would not be found by
// name.
constexpr int d_LastKindNumber = 39;

// Tries each value from 0 upwards and compares names. Values without a name are skipped, so an
// empty string in a scene file matches no kind.
std::optional<EPopUpTypes> KindByName(const std::string& name) {
    for (int value = 0; value <= d_LastKindNumber; ++value) {
        const auto type = static_cast<EPopUpTypes>(value);
        const std::string typeName = MessagePopUpForm::GetPopUpTypeName(type);
        if (!typeName.empty() && typeName == name) {
            return type;
        }
    }
    return std::nullopt;
}

// Where a help box of a corner stands, in the scheduler's screen fractions (0, 0 the centre).
Vector2 CornerPosition(const std::string& kindName) {
    // The two letters after the prefix choose the corner: "TL" gives (-0.45, 0.55) and "BR" gives
    // (0.45, -0.55). A name that is too short or has other letters there gets the centre.
    const std::string prefix = "eNonModalHelpBox";
    if (!kindName.starts_with(prefix) || kindName.size() < prefix.size() + 2) {
        return {0.0f, 0.0f};
    }
    const char vertical = kindName[prefix.size()];
    const char horizontal = kindName[prefix.size() + 1];
    if ((vertical != 'T' && vertical != 'B') || (horizontal != 'L' && horizontal != 'R')) {
        return {0.0f, 0.0f};
    }
    return {horizontal == 'L' ? -0.45f : 0.45f, vertical == 'T' ? 0.55f : -0.55f};
}

}  // namespace

// Takes over the settings and the chosen scheduler but no requests, round or answers, so a clone
// starts a first round of its own.
PopUpGalleryController::PopUpGalleryController(const PopUpGalleryController& other)
    : CloneableComponent<PopUpGalleryController>(other),
      m_Camera(other.m_Camera),
      m_StatusLabel(other.m_StatusLabel),
      m_BoxKinds(other.m_BoxKinds),
      m_BoxTexts(other.m_BoxTexts),
      m_SecondsWithoutButtons(other.m_SecondsWithoutButtons),
      m_PopUps(other.m_PopUps) {}

void PopUpGalleryController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_StatusLabel = map.Map(m_StatusLabel);
}

void PopUpGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<PopUpGalleryController> table = [] {
        using R = PopUpGalleryController;
        FieldTable<R> t;
        t.Custom("m_BoxKinds", "array", true,
                 [](const ContentNode& node, R& gallery) {
                     // Cleared first, so the list in the file replaces what was there and does not
                     // add to it.
                     gallery.m_BoxKinds.clear();
                     for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                         const ContentNode element = node.Element(i);
                         const std::optional<EPopUpTypes> kind = KindByName(element.ReadString());
                         if (!kind) {
                             // An unknown name is reported at its own element while loading, so
                             // the other methods can rely on the list holding known kinds.
                             element.Fail("expected a pop-up kind such as \"eWithOKButton\"");
                         }
                         gallery.m_BoxKinds.push_back(*kind);
                     }
                 })
            .Custom("m_BoxTexts", "array", false,
                    [](const ContentNode& node, R& gallery) {
                        gallery.m_BoxTexts.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            gallery.m_BoxTexts.push_back(node.Element(i).ReadString());
                        }
                    })
            .Float("m_SecondsWithoutButtons", &R::m_SecondsWithoutButtons, false, 0.5f, 60.0f);
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        SceneReferenceFields::Component(t, "m_StatusLabel", &R::m_StatusLabel);
        return t;
    }();
    registry.Add<PopUpGalleryController>(d_TypeName, table);
}

MessagePopUp* PopUpGalleryController::GetPopUps() const {
    // A scheduler set on the gallery comes before the engine's. The result may be null, so callers
    // check it before use.
    return m_PopUps != nullptr ? m_PopUps : Engine::ms_MessagePopupHandler;
}

std::string PopUpGalleryController::KindName(int index) const {
    return MessagePopUpForm::GetPopUpTypeName(m_BoxKinds[static_cast<std::size_t>(index)]);
}

MessagePopUpForm PopUpGalleryController::MakeForm(int index) {
    const EPopUpTypes kind = m_BoxKinds[static_cast<std::size_t>(index)];
    const std::string kindName = KindName(index);
    // Texts are matched to kinds by position, and a kind beyond the end of the texts shows its own
    // name: with 3 kinds and 1 text, the second and third boxes do so.
    const std::string text =
        index < static_cast<int>(m_BoxTexts.size()) ? m_BoxTexts[static_cast<std::size_t>(index)] : kindName;
    // One-line boxes fit their width to the text; the others take the size their lines need.
    const EMessageBoxSizes size =
        kindName.ends_with("_1Line") ? EMessageBoxSizes::eAutoXSize : EMessageBoxSizes::eAutoSize;
    // The scheduler can outlive the gallery, so the callbacks hold a handle and do nothing once it
    // no longer resolves.
    const Handle<PopUpGalleryController> self(this);
    MessagePopUpForm form(std::optional<std::string>(text), kind, size, CornerPosition(kindName),
                          std::nullopt, std::nullopt, MessagePopUpForm::TriggeredCallback([self, index] {
                              if (PopUpGalleryController* gallery = self.Get()) {
                                  gallery->OnShown(index);
                              }
                          }),
                          MessagePopUpForm::EndedCallback(
                              [self, index](const std::optional<std::string>& buttonName, bool modal) {
                                  if (PopUpGalleryController* gallery = self.Get()) {
                                      gallery->OnEnded(index, buttonName, modal);
                                  }
                              }),
                          d_UsableWidthFrac);
    // Non-modal boxes get their visible time in the form itself; modal ones without buttons are
    // timed in Update with the same setting.
    if (!MessagePopUpForm::IsModal(kind)) {
        form.SetNonModalTimeVisibleInSeconds(m_SecondsWithoutButtons);
    }
    // The names of sliders and keyboards come from the scheduler's template for the kind. Without
    // a scheduler or template, the form goes out with text and callbacks alone.
    const MessagePopUp* popUps = GetPopUps();
    const MessagePopUp::BoxTemplate* controls = popUps != nullptr ? popUps->GetTemplate(kind) : nullptr;
    if (controls == nullptr) {
        return form;
    }
    for (const std::string& slider : controls->m_SliderNames) {
        form.Slider_SetInfo(MessagePopUpForm::SliderInfo(slider, -1, std::string(d_SliderThread),
                                                         std::string(d_SliderValue)));
        form.Slider_AddValueChangedCallback(
            slider, [self, kindName](int, const std::string& name, ESliderGrabStatus, float positionFrac) {
                if (PopUpGalleryController* gallery = self.Get()) {
                    gallery->SetStatus(
                        kindName + ": " + name + " " +
                        std::to_string(static_cast<int>(std::floor(0.5f + positionFrac * 100.0f))) + " %");
                }
            });
    }
    for (const std::string& keyboard : controls->m_KeyboardNames) {
        form.Keyboard_SetMaxCharacters(keyboard, d_PinDigits, 0);
        form.Keyboard_AddValueChangedCallback(
            keyboard, [self, kindName](const std::string& name, const std::string& typed) {
                PopUpGalleryController* gallery = self.Get();
                if (gallery != nullptr && !typed.empty()) {
                    gallery->SetStatus(kindName + ": " + name + " \"" + typed + "\"");
                }
            });
    }
    return form;
}

void PopUpGalleryController::StartRound() {
    // Remembers which scheduler this round's requests go to, so that OnDestroy ends them there.
    m_PopUpsAsked = GetPopUps();
    ++m_Round;
    // Drops the handles of the previous round, which is why a new round starts only when no
    // request is outstanding.
    m_Requests.assign(m_BoxKinds.size(), Request{});
    ScheduleDue();
}

void PopUpGalleryController::ScheduleDue() {
    MessagePopUp* popUps = GetPopUps();
    if (popUps == nullptr) {
        return;
    }
    // Example with modal, modal, non-modal, modal: the first call schedules the first two and
    // stops at the third. When both have ended the third goes out, and the fourth follows once
    // that one is gone.
    bool earlierOutstanding = false;
    bool earlierNonModalOutstanding = false;
    for (int i = 0; i < GetNumRequests(); ++i) {
        Request& request = m_Requests[static_cast<std::size_t>(i)];
        const bool modal = MessagePopUpForm::IsModal(m_BoxKinds[static_cast<std::size_t>(i)]);
        if (!request.m_Scheduled) {
            // Modal forms wait in the scheduler's queue; a non-modal one would show at once, over
            // whatever was asked before it, so it waits for those to go.
            if (modal ? earlierNonModalOutstanding : earlierOutstanding) {
                return;
            }
            request.m_Scheduled = true;
            request.m_Handle = popUps->Schedule(MakeForm(i));
            if (!modal) {
                // Whatever comes after a non-modal box has to wait for it, so the loop can stop
                // here.
                return;
            }
        }
        if (!request.m_Ended) {
            // Reached by requests scheduled now or earlier that are still open; they decide
            // whether later ones in the list may go.
            earlierOutstanding = true;
            earlierNonModalOutstanding = earlierNonModalOutstanding || !modal;
        }
    }
}

void PopUpGalleryController::OnShown(int index) {
    m_Shown = index;
    // Update measures the time of a box without buttons from here, not from when it was scheduled,
    // so waiting in the queue does not count.
    m_Requests[static_cast<std::size_t>(index)].m_ShownAtTime = Engine::ms_TimeUpdateStartTime;
    std::string status =
        std::to_string(index + 1) + " of " + std::to_string(GetNumRequests()) + ": " + KindName(index);
    if (!m_Answers.empty()) {
        status += " (last: " + m_Answers.back() + ")";
    }
    SetStatus(std::move(status));
}

void PopUpGalleryController::OnEnded(int index, const std::optional<std::string>& buttonName, bool modal) {
    if (!modal) {
        return;  // a non-modal box reports at once; it is gone when the scheduler says so
    }
    // A report whose index does not fit the present request list is dropped.
    if (index >= static_cast<int>(m_Requests.size())) {
        return;
    }
    m_Requests[static_cast<std::size_t>(index)].m_Ended = true;
    const std::string answer = KindName(index) + ": " + buttonName.value_or("");
    m_Answers.push_back(answer);
    Log::Info("pop-up gallery: " + answer);
    // Another box may have been shown before this report arrives; its index must then stay in
    // place.
    if (m_Shown == index) {
        m_Shown = -1;
    }
    SetStatus(answer);
}

void PopUpGalleryController::SetStatus(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

void PopUpGalleryController::Update() {
    MessagePopUp* popUps = GetPopUps();
    if (!m_Started) {
        m_Started = true;
        // Runs once, at the first update, and before the check for a scheduler, so the "No pop-up
        // scheduler" status can be seen.
        for (TextureText2D3D* label : GetComponentsInChildren<TextureText2D3D>()) {
            label->TurnOnOffManually(true);
        }
        if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
            Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
        }
        if (popUps == nullptr) {
            SetStatus("No pop-up scheduler");
            return;
        }
        StartRound();
        return;
    }
    if (popUps == nullptr) {
        return;
    }
    // With an empty request list this stays true. A scheduler that turns up after the first update
    // therefore gets its first round at the end of this method.
    bool allEnded = true;
    for (int i = 0; i < GetNumRequests(); ++i) {
        Request& request = m_Requests[static_cast<std::size_t>(i)];
        if (!request.m_Scheduled || request.m_Ended) {
            // A request still waiting for its turn keeps the round open, while an ended one leaves
            // the result as it is.
            allEnded = allEnded && request.m_Ended;
            continue;
        }
        allEnded = false;
        const EPopUpTypes kind = m_BoxKinds[static_cast<std::size_t>(i)];
        if (!MessagePopUpForm::IsModal(kind)) {
            if (!popUps->IsNonModalPopUpActive(request.m_Handle)) {
                // ScheduleDue below sees this in the same step and can send the next form at once.
                // If it was the last one, the new round begins at the next update, since allEnded
                // is already false.
                request.m_Ended = true;
                if (m_Shown == i) {
                    m_Shown = -1;
                }
            }
            continue;
        }
        // A wait without buttons is ended by its requester.
        const MessagePopUp::BoxTemplate* controls = popUps->GetTemplate(kind);
        // A negative shown time means the box is not up yet. With a setting of 3 seconds, a box
        // shown at 10.0 is ended at the first step that starts at 13.0 or later.
        if (request.m_ShownAtTime >= 0.0f && controls != nullptr && controls->m_ButtonNames.empty() &&
            Engine::ms_TimeUpdateStartTime - request.m_ShownAtTime >= m_SecondsWithoutButtons) {
            // The request is not marked here; for a modal box that is left to OnEnded.
            popUps->ForceEnd(request.m_Handle);
        }
    }
    if (allEnded) {
        StartRound();
    } else {
        ScheduleDue();
    }
}

void PopUpGalleryController::OnDestroy() {
    // The scheduler lives on with the engine: what the gallery asked for goes with it.
    MessagePopUp* popUps = m_PopUpsAsked.Get();
    if (popUps == nullptr) {
        return;
    }
    for (const Request& request : m_Requests) {
        // Requests never handed over or already ended need nothing, and a negative handle is
        // passed over.
        if (request.m_Scheduled && !request.m_Ended && request.m_Handle >= 0) {
            popUps->ForceEnd(request.m_Handle);
        }
    }
}

}  // namespace zp
