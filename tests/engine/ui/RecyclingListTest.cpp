#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RecyclingListDataSource.h"

namespace engine::ui::testing {
namespace {

// Six records of 150 units each, like the ability reels.
class Cells : public RecyclingListDataSource {
 public:
  int count = 6;
  float size = 150;
  int GetNumberOfCells(RecyclingList&) override { return count; }
  float GetCellSize(RecyclingList&, int) override { return size; }
  runtime::GameObject* CreateCellView(RecyclingList&) override {
    return runtime::GameObject::Create("Cell" + std::to_string(++made));
  }
  void SetCellView(RecyclingList&, runtime::GameObject& cell, int dataIndex) override {
    shown[&cell] = dataIndex;
  }
  int made = 0;
  std::map<runtime::GameObject*, int> shown;  // what each cell object shows
};

class RecyclingListTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = Canvas::Create("Canvas");
    RectTransform* rt = HitBox("Reel", canvas->rectTransform(), {100, 100, 150, 450});  // three cells tall
    list = rt->gameObject().AddComponent<RecyclingList>();
    list->SetDataSource(&cells);
    list->loop = true;
    list->onCellVisibilityChanged +=
        [this](runtime::GameObject&, int data, bool visible) { (visible ? entered : left).push_back(data); };
    list->onSnapped += [this](RecyclingList&, int, int data) { snaps.push_back(data); };
    list->ReloadData();
  }
  // Steps frames until the list is at rest (or the limit).
  int RunUntilRest(float dt = 1.0f / 60.0f, int limit = 2000) {
    int frames = 0;
    while (list->isMoving() && frames < limit) {
      Step(dt);
      ++frames;
    }
    return frames;
  }
  Canvas* canvas = nullptr;
  RecyclingList* list = nullptr;
  Cells cells;
  std::vector<int> entered, left, snaps;
};

TEST_F(RecyclingListTest, OnlyVisibleCellsExistAndScrolledOutOnesAreReused) {
  EXPECT_EQ(list->activeCellCount(), 3);
  EXPECT_EQ(entered, (std::vector<int>{0, 1, 2}));
  list->SetScrollPosition(75);  // half of cell 0 to half of cell 3
  EXPECT_EQ(list->activeCellCount(), 4);
  for (float p = 75; p < 9000; p += 37) list->SetScrollPosition(p);
  EXPECT_EQ(cells.made, 4) << "never more cells than can be seen at once";
  EXPECT_EQ(list->createdCellCount(), 4);
  EXPECT_EQ(static_cast<int>(entered.size() - left.size()), list->activeCellCount());

  // Every visible cell shows the record of its data index.
  list->SetScrollPosition(150);
  left.clear();
  entered.clear();
  list->SetScrollPosition(300);
  EXPECT_EQ(left, std::vector<int>{1});
  EXPECT_EQ(entered, std::vector<int>{4});
  for (int i = 2; i <= 4; ++i) {
    runtime::GameObject* cell = list->GetCellView(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cells.shown[cell], i);
    // Cell 2 sits at the top of the view: its top edge 300 - 300 = 0 below the view's top.
    EXPECT_NEAR(cell->GetComponent<RectTransform>()->anchoredPosition().y, -(150.0f * i - 300), 1e-3f);
  }
}

TEST_F(RecyclingListTest, LoopingWrapsDataIndicesBothWays) {
  list->SetScrollPosition(-150);  // one cell before cell 0: the last record, one lap back
  EXPECT_NEAR(list->scrollPosition(), 750, 1e-3f);
  runtime::GameObject* before = list->GetCellView(5);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(cells.shown[before], 5);
  EXPECT_EQ(cells.shown[list->GetCellView(6)], 0);
  EXPECT_EQ(list->DataIndexOf(-1), 5);
  EXPECT_EQ(list->DataIndexOf(13), 1);
  // Far positions are folded back into one lap without moving a cell on screen.
  list->SetScrollPosition(900 * 40 + 160);
  EXPECT_NEAR(list->scrollPosition(), 160, 1e-2f);
  EXPECT_EQ(cells.shown[list->GetCellView(1)], 1);

  list->loop = false;
  list->ReloadData();
  list->SetScrollPosition(-500);
  EXPECT_EQ(list->scrollPosition(), 0);
  list->SetScrollPosition(5000);
  EXPECT_EQ(list->scrollPosition(), 450) << "six cells of 150 in a 450 view";
}

TEST_F(RecyclingListTest, FlingsDecayInRealTimeWhileTheGameIsPaused) {
  runtime::Time::SetTimeScale(0);
  list->SetVelocity(1000);
  for (int i = 0; i < 60; ++i) Step();
  // One second keeps decelerationRate of the speed; the distance is v * tau * (1 - rate).
  float tau = -1 / std::log(0.135f);
  EXPECT_NEAR(list->velocity(), 135, 1);
  EXPECT_NEAR(list->scrollPosition(), 1000 * tau * (1 - 0.135f), 1);
  RunUntilRest();
  EXPECT_NEAR(list->scrollPosition(), 1000 * tau, 2);

  // On scaled time a paused game holds the list still.
  list->useUnscaledTime = false;
  float at = list->scrollPosition();
  list->SetVelocity(1000);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(list->scrollPosition(), at);
}

TEST_F(RecyclingListTest, SnapsToTheCellNearestTheRestingPointAtAnyFrameRate) {
  list->snapping = true;
  runtime::Time::SetTimeScale(0);
  // Speeds of the three reels for a few draws.
  const float speeds[] = {4333, 4333 + 333 * 3, 8333 + 333 * 2, 12333 + 333 * 5, 700, -2500};
  for (float v : speeds) {
    for (float dt : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f}) {
      SCOPED_TRACE(::testing::Message() << "speed " << v << " dt " << dt);
      list->ReloadData();
      snaps.clear();
      list->SetVelocity(v);
      int predictedCell = list->SnapCellFor(list->RestPosition());
      int predicted = list->DataIndexOf(predictedCell);
      float predictedAt = list->SnapPositionOf(predictedCell);
      RunUntilRest(dt);
      ASSERT_EQ(snaps.size(), 1u);
      EXPECT_EQ(snaps[0], predicted);
      EXPECT_EQ(list->snapDataIndex(), predicted);
      // At rest the snapped cell's centre is at the view's centre.
      float lap = list->loopLength();
      EXPECT_NEAR(runtime::Mathf::Repeat(list->scrollPosition() - predictedAt + 1, lap), 1, 1e-2f);
    }
  }
  // 3000 units/s rest at about 1498.5: the snap point 150 * 11 - 150 = 1500, data index 11 mod 6.
  list->ReloadData();
  snaps.clear();
  list->SetVelocity(3000);
  RunUntilRest();
  EXPECT_EQ(snaps, std::vector<int>{5});
}

TEST_F(RecyclingListTest, DraggingMovesItAndReleasingFlingsThenSnaps) {
  list->snapping = true;
  // The reel's lower-left corner is at (100, 100) on the canvas; finger up shows later cells.
  Down(0, Win({175, 200}));
  for (int i = 1; i <= 5; ++i) {
    Held(0, Win({175, 200 + 40.0f * i}));
    Step();
  }
  EXPECT_NEAR(list->scrollPosition(), 200, 1e-3f);
  EXPECT_TRUE(list->isDragging());
  Up(0, Win({175, 400}));
  EXPECT_GT(list->velocity(), 500) << "released while moving at 2400 units/s";
  RunUntilRest();
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NEAR(runtime::Mathf::Repeat(list->scrollPosition() + 150, 150), 0, 1e-2f) << "on a cell boundary";

  // A still release snaps at once to the nearest cell.
  snaps.clear();
  list->SetScrollPosition(10);
  Down(0, Win({175, 200}));
  Held(0, Win({175, 220}));
  Step();
  Step();
  Up(0, Win({175, 220}));
  RunUntilRest();
  EXPECT_EQ(snaps.size(), 1u);
}

}  // namespace
}  // namespace engine::ui::testing
