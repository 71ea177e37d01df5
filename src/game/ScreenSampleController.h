// The sample screen's own controller, standing in for the front-end controller: at its first step it
// copies the screen out of its template file into the scene (so the keyboard's key templates stay
// the template's, as a pooled keyboard's do), registers the camera for touches and clicks, writes the
// sample table's lines to the profile store, turns the screen on with its parameter string and fills
// the message box; then each frame it asks the screen, through the screen view only, what was
// pressed, touched, dragged, typed or chosen, and shows it on the status line (and in the log). A
// component on its own object; loaded from the scene file as "ScreenSampleController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class MenuScreen;
class ObjectPool;
class TableDisplayerScrollableTable;
class TablesGalleryList;
class TextureText2D3D;

class ScreenSampleController : public CloneableComponent<ScreenSampleController> {
public:
    static constexpr const char* d_TypeName = "ScreenSampleController";
    // The names the sample asks its screen for.
    static constexpr const char* d_SliderName = "VolumeSlider";
    static constexpr const char* d_SelectorName = "GameTypeSelector";
    // Where the controller finds the sample's own parts below the screen's root.
    static constexpr const char* d_StatusPath = "Status";
    static constexpr const char* d_TablePath = "ListTable";
    static constexpr const char* d_TableListPath = "ListHolder/List";

    ScreenSampleController() = default;
    ScreenSampleController(const ScreenSampleController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    // The template file (data/templates/<name>.tpl.json) whose root is the screen.
    std::string m_ScreenTemplate;
    std::string m_TurnOnParameters;
    std::string m_MessageText;
    // The scrolling text the controller fills by name, and its main text.
    std::string m_ScrollingText;
    std::string m_ScrollingTextMain;
    // The sample table's lines ("name,score," each), read by its offline table from the profile
    // store, and the pool its list takes its line objects from.
    std::string m_TableOfflineData;
    Handle<ObjectPool> m_ObjectPool;
    // The data folder the scene file was read from (set by the loader).
    std::filesystem::path m_DataFolder;

    MenuScreen* GetScreen() const { return m_Screen.Get(); }
    const std::string& GetStatus() const { return m_Status; }
    // Every status shown since the start, in order.
    const std::vector<std::string>& GetReports() const { return m_Reports; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool CopyScreen();
    void TurnScreenOn();
    void Report(std::string status);

    Handle<SceneObject> m_Template;
    Handle<MenuScreen> m_Screen;
    Handle<TextureText2D3D> m_StatusLabel;
    bool m_Started = false;
    std::string m_Status;
    std::vector<std::string> m_Reports;
    std::string m_LastSelectorValue;
};

}  // namespace zp
