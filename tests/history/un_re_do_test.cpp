// The ring of undo steps: how many can be undone, what a new step drops, and
// that dropped steps free their pictures.

#include "history/un_re_do.h"

#include <gtest/gtest.h>

namespace fotelle {
namespace {

TEST(UnReDoTest, ThirtyStepsLeaveTwentyFourToUndo) {
  TUnReDo h;
  for (int i = 0; i < 30; ++i) h.Push(ukGeometry).append(OpacityNode{i, 0, 0});
  int undone = 0;
  while (const UndoStep* step = h.StepBack()) {
    // Newest first: the nodes name the steps 29, 28, ...
    EXPECT_EQ(std::get<OpacityNode>(step->Nodes.front()).Index, 29 - undone);
    ++undone;
  }
  EXPECT_EQ(undone, 24);
  int redone = 0;
  while (h.StepForward()) ++redone;
  EXPECT_EQ(redone, 24);
  EXPECT_EQ(h.StepForward(), nullptr);
}

TEST(UnReDoTest, ANewStepDropsWhatCouldBeRedone) {
  TUnReDo h;
  for (int i = 0; i < 3; ++i) h.Push(ukFlip);
  ASSERT_NE(h.StepBack(), nullptr);
  ASSERT_NE(h.StepBack(), nullptr);
  EXPECT_TRUE(h.canRedo());
  h.Push(ukLock);
  EXPECT_FALSE(h.canRedo());
  EXPECT_EQ(h.StepForward(), nullptr);
  EXPECT_EQ(h.StepBack()->Kind, ukLock);
  EXPECT_EQ(h.StepBack()->Kind, ukFlip);
  EXPECT_EQ(h.StepBack(), nullptr);
}

TEST(UnReDoTest, IndicesWrapAroundTheRing) {
  TUnReDo h;
  for (int i = 0; i < 26; ++i) h.Push(ukCrop);
  EXPECT_EQ(h.Current(), 26 % TUnReDo::kSlots);
  EXPECT_EQ(h.Last(), h.Current());
  EXPECT_EQ(h.First(), 2);
  ASSERT_NE(h.StepBack(), nullptr);
  EXPECT_EQ(h.Current(), 0);
  ASSERT_NE(h.StepBack(), nullptr);
  EXPECT_EQ(h.Current(), 24);  // wrapped from -1
}

TEST(UnReDoTest, ClearForgetsEverythingAndFreesPictures) {
  TUnReDo h;
  Bitmap32 picture(8, 8, 0xFF102030u);
  LayerSnapshot s;
  s.Bitmap = picture;
  h.Push(ukLayersDeleted).append(s);
  s = {};
  EXPECT_FALSE(picture.image().isDetached()) << "the step shares the pixels";
  h.Clear();
  EXPECT_TRUE(picture.image().isDetached());
  EXPECT_EQ(h.First(), 0);
  EXPECT_EQ(h.Last(), 0);
  EXPECT_EQ(h.Current(), 0);
  EXPECT_EQ(h.StepBack(), nullptr);
  EXPECT_EQ(h.entry(1).Kind, ukNone);
}

TEST(UnReDoTest, ReusingASlotFreesItsOldStep) {
  TUnReDo h;
  Bitmap32 picture(8, 8, 0xFF102030u);
  {
    PictureNode node;
    node.Before.Bitmap = picture;
    h.Push(ukPicture).append(node);
  }
  for (int i = 0; i < TUnReDo::kSlots - 1; ++i) h.Push(ukFlip);
  EXPECT_FALSE(picture.image().isDetached());
  h.Push(ukFlip);  // the first slot again
  EXPECT_TRUE(picture.image().isDetached());
}

TEST(UnReDoTest, OnlyTheStepsOfTheSavedStateLeadBackToIt) {
  TUnReDo h;
  EXPECT_TRUE(h.atSaved()) << "a new history starts saved";
  h.Push(ukFlip);
  EXPECT_FALSE(h.atSaved());
  h.StepBack();
  EXPECT_TRUE(h.atSaved());
  h.StepForward();
  h.markSaved();  // saved after the flip
  h.StepBack();
  EXPECT_FALSE(h.atSaved());
  h.Push(ukCrop);  // the flip can no longer be redone
  h.StepBack();
  EXPECT_FALSE(h.atSaved()) << "the state before the flip was never saved";
  h.StepForward();
  EXPECT_FALSE(h.atSaved()) << "another step than the saved one";

  // The saved state, then more steps than the ring holds: the oldest go, and
  // undo stops before the saved state.
  h.markSaved();
  for (int i = 0; i < TUnReDo::kSlots + 2; ++i) h.Push(ukFlip);
  while (h.StepBack() != nullptr) EXPECT_FALSE(h.atSaved());

  h.markSaved();
  h.forgetSaved();  // a change no step records
  EXPECT_FALSE(h.atSaved());
  h.markSaved();
  h.Clear();
  EXPECT_FALSE(h.atSaved()) << "a cleared history is saved only when marked";
}

}  // namespace
}  // namespace fotelle
