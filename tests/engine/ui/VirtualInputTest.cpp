/*
 * Checks the named buttons and axes that several input sources can drive at once. SetButton only
 * records a change; NewFrame turns the records into held, down and up, so the button tests call it
 * before reading. Axes are read without it, straight after SetAxis. The state is static, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/runtime/Log.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui {
namespace {

class VirtualInputTest : public ::testing::Test {
 protected:
  void SetUp() override { VirtualInput::Reset(); }
  void TearDown() override { VirtualInput::Reset(); }
  struct Frame {
    bool held, down, up;
  };
  static Frame Read(const char* name) {
    return {VirtualInput::GetButton(name), VirtualInput::GetButtonDown(name),
            VirtualInput::GetButtonUp(name)};
  }
  // Compares the three flags one by one, so a failure names the one that is wrong.
  static void ExpectFrame(const char* name, Frame f) {
    Frame r = Read(name);
    EXPECT_EQ(r.held, f.held);
    EXPECT_EQ(r.down, f.down);
    EXPECT_EQ(r.up, f.up);
  }
};

TEST_F(VirtualInputTest, EdgesLastOneFrame) {
  ExpectFrame("Fire1", {false, false, false});
  VirtualInput::SetButton("Fire1", true);
  ExpectFrame("Fire1", {false, false, false});  // read per frame, after NewFrame
  VirtualInput::NewFrame();
  ExpectFrame("Fire1", {true, true, false});
  VirtualInput::NewFrame();
  ExpectFrame("Fire1", {true, false, false});
  VirtualInput::SetButton("Fire1", false);
  VirtualInput::NewFrame();
  ExpectFrame("Fire1", {false, false, true});
  VirtualInput::NewFrame();
  ExpectFrame("Fire1", {false, false, false});
}

// Press and release both arrive before NewFrame, so the press is shown for one frame and the
// release is put off to the next.
TEST_F(VirtualInputTest, ATapInsideOneFrameIsStillSeen) {
  VirtualInput::SetButton("Jump", true);
  VirtualInput::SetButton("Jump", false);
  VirtualInput::NewFrame();
  ExpectFrame("Jump", {true, true, false});
  VirtualInput::NewFrame();
  ExpectFrame("Jump", {false, false, true});
}

TEST_F(VirtualInputTest, AButtonStaysHeldWhileAnySourceHoldsIt) {
  VirtualInput::SetButton("Fire1", true, VirtualInput::kTouch);
  VirtualInput::NewFrame();
  VirtualInput::SetButton("Fire1", true, VirtualInput::kKeyboard);
  VirtualInput::SetButton("Fire1", false, VirtualInput::kTouch);
  VirtualInput::NewFrame();
  // Touch let go in the same frame the keyboard took over: the button stays held, with neither a
  // second down nor an up.
  ExpectFrame("Fire1", {true, false, false});
  VirtualInput::ReleaseSource(VirtualInput::kKeyboard);
  VirtualInput::NewFrame();
  ExpectFrame("Fire1", {false, false, true});
}

TEST_F(VirtualInputTest, AxesReadTheStrongestSourceClamped) {
  VirtualInput::SetAxis("Horizontal", 0.3f, VirtualInput::kTouch);
  VirtualInput::SetAxis("Horizontal", -0.8f, VirtualInput::kGamepad);
  // Strongest means largest in size with its sign kept: -0.8 beats 0.3.
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), -0.8f);
  VirtualInput::SetAxis("Horizontal", 0, VirtualInput::kGamepad);
  // A source set back to 0 gives way to the weaker one still pushing.
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.3f);
  VirtualInput::SetAxis("Vertical", 7);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1);
  VirtualInput::SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
  // NaN reads as 0 and doesn't leave the earlier 7 in place.
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Unknown"), 0);

  // The log switch is shared, so it is put back as found once the two calls with bad sources are
  // done.
  bool wasOn = runtime::Log::enabled();
  runtime::Log::SetEnabled(false);
  VirtualInput::SetAxis("Vertical", 1, 40);  // no such source
  VirtualInput::SetButton("Fire1", true, -1);
  runtime::Log::SetEnabled(wasOn);
  // Without a new frame the button would read as released even if the bad source had been
  // accepted.
  VirtualInput::NewFrame();
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_FALSE(VirtualInput::GetButton("Fire1"));
}

}  // namespace
}  // namespace engine::ui
