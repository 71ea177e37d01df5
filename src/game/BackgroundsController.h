// The backgrounds gallery's own controller: at its first step it copies the shipped background
// and pause templates it names under its object, registers its camera for touches and clicks and
// turns every widget on as a menu screen would; then it steps a cycle of tints (the main
// background's tint and brightness, the tint panel's colours) and tabs every few seconds, and
// drives the pause control: pausing holds the backgrounds, resuming lets them go on, saving and
// quitting shows the pause button again after a moment. A component on the gallery's root
// object; loaded from the scene file as "BackgroundsController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace zp {

class BGTint;
class Camera;
class ComponentLoaderRegistry;
class IPausable;
class MovingBG1;
class PauseButton;
class TabbedBackground;
class TextureText2D3D;

class BackgroundsController : public CloneableComponent<BackgroundsController> {
public:
    static constexpr const char* d_TypeName = "BackgroundsController";
    static constexpr const char* d_PauseRequester = "PauseButton";
    static constexpr float d_ReturnAfterQuitSeconds = 2.0f;
    static constexpr float d_TintChangeSeconds = 1.0f;

    BackgroundsController() = default;
    BackgroundsController(const BackgroundsController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    std::vector<std::string> m_Templates;  // "templates/<Name>.tpl.json", copied in this order
    float m_CycleSeconds = 8.0f;
    Handle<TextureText2D3D> m_StatusLabel;

    int GetCycleIndex() const { return m_CycleIndex; }
    const std::string& GetStatus() const { return m_Status; }
    bool IsPaused() const { return m_Paused; }

protected:
    void Update() override;

private:
    void Build();
    void NextInCycle();
    void PauseBackgrounds(bool pauseFlag);
    void SetStatus(std::string status);

    bool m_Built = false;
    bool m_Paused = false;
    int m_CycleIndex = -1;
    float m_CycleTime = 0.0f;
    float m_QuitTime = -1.0f;
    std::string m_Status;
    MovingBG1* m_MainBackground = nullptr;
    BGTint* m_TintPanel = nullptr;
    TabbedBackground* m_Tabs = nullptr;
    PauseButton* m_PauseButton = nullptr;
    std::vector<IPausable*> m_Backgrounds;
};

}  // namespace zp
