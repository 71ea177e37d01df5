// The pop-up gallery's own controller: a requester of the engine's pop-up scheduler. Each round it
// fills one request form per family, in the order the scene lists them, and schedules them as the
// game's requesters do: the modal ones queued together (the scheduler shows them one at a time and
// dims behind them), a non-modal one once everything asked before it has gone; a wait without
// buttons is ended by the gallery after a few seconds, as a requester ends its waits. The status
// label says which box stands and what was answered. A component on the gallery's root object;
// loaded from the scene file as "PopUpGalleryController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/popups/MessagePopUpForm.h"

#include <optional>
#include <string>
#include <vector>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class MessagePopUp;
class TextureText2D3D;

class PopUpGalleryController : public CloneableComponent<PopUpGalleryController> {
public:
    static constexpr const char* d_TypeName = "PopUpGalleryController";
    static constexpr float d_UsableWidthFrac = 0.87f;
    // The profile value the volume box's slider shows and stores, and the PIN box's limit.
    static constexpr const char* d_SliderThread = "PopUpGallery";
    static constexpr const char* d_SliderValue = "Volume";
    static constexpr int d_PinDigits = 6;

    PopUpGalleryController() = default;
    PopUpGalleryController(const PopUpGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    Handle<TextureText2D3D> m_StatusLabel;
    // The kinds asked for, one a family, in request order ("eWithOKButton").
    std::vector<MessagePopUpForm::EPopUpTypes> m_BoxKinds;
    // The text of each request by the same index ("#" breaks a line); one past them gets its kind's name.
    std::vector<std::string> m_BoxTexts;
    // How long a wait without buttons and a non-modal box stand.
    float m_SecondsWithoutButtons = 3.0f;

    // The scheduler asked (none: the engine's).
    void SetPopUps(MessagePopUp* popUps) { m_PopUps = popUps; }

    int GetNumRequests() const { return static_cast<int>(m_BoxKinds.size()); }
    // The request whose box stands (its index in m_BoxKinds), -1 between boxes.
    int GetShownRequest() const { return m_Shown; }
    int GetRoundsStarted() const { return m_Round; }
    // Every answer so far, "<kind name>: <button name>" ("ForcedEnd" for a wait the gallery ended).
    const std::vector<std::string>& GetAnswers() const { return m_Answers; }
    const std::string& GetStatus() const { return m_Status; }
    // The form of request i, as the gallery schedules it.
    MessagePopUpForm MakeForm(int index);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Request {
        int m_Handle = -1;
        bool m_Scheduled = false;
        bool m_Ended = false;
        float m_ShownAtTime = -1.0f;
    };

    MessagePopUp* GetPopUps() const;
    std::string KindName(int index) const;
    void StartRound();
    // Schedules what may go now: modal requests together, a non-modal one after all before it.
    void ScheduleDue();
    void OnShown(int index);
    void OnEnded(int index, const std::optional<std::string>& buttonName, bool modal);
    void SetStatus(std::string status);

    MessagePopUp* m_PopUps = nullptr;
    // The scheduler the requests went to, which may be gone first when the program ends.
    Handle<MessagePopUp> m_PopUpsAsked;
    std::vector<Request> m_Requests;
    int m_Round = 0;
    int m_Shown = -1;
    std::vector<std::string> m_Answers;
    std::string m_Status;
    bool m_Started = false;
};

}  // namespace zp
