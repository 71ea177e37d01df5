// While the window is up, web pages go to the desktop's browser; once it is closed the address is
// only logged again. (Nothing is opened here: that would start a browser.)
#include "window_fixture.h"

#include "platform/browser/WebPageOpener.h"

namespace zp::test {
namespace {

class BrowserWindowTest : public WindowTest {};

TEST_F(BrowserWindowTest, TheWindowInstallsTheBrowserAndTakesItAwayWhenClosed) {
    EXPECT_TRUE(WebPageOpener::HasOpener());
    m_Backend.reset();
    EXPECT_FALSE(WebPageOpener::HasOpener());
}

}  // namespace
}  // namespace zp::test
