// The undo history: how many steps can be undone, what a new step drops, that
// dropped steps free their pictures, and gestures folded into one step.

#include "history/un_re_do.h"

#include <gtest/gtest.h>

namespace fotelle {
namespace {

TEST(UnReDoTest, KeepsTheNewestStepsUpToItsBound) {
  TUnReDo h;
  const int pushed = TUnReDo::kMaxSteps + 30;
  for (int i = 0; i < pushed; ++i) h.Push(ukGeometry).append(OpacityNode{i, 0, 0});
  EXPECT_EQ(h.undoDepth(), TUnReDo::kMaxSteps);
  int undone = 0;
  while (const UndoStep* step = h.StepBack()) {
    // Newest first.
    EXPECT_EQ(std::get<OpacityNode>(step->Nodes.front()).Index, pushed - 1 - undone);
    ++undone;
  }
  EXPECT_EQ(undone, TUnReDo::kMaxSteps);
  int redone = 0;
  while (h.StepForward()) ++redone;
  EXPECT_EQ(redone, TUnReDo::kMaxSteps);
  EXPECT_EQ(h.StepForward(), nullptr);
}

TEST(UnReDoTest, PicturesBoundTheHistoryButNeverTheNewestStep) {
  const int side = 64;
  const int64_t budget = int64_t(side) * side * 4 * 4;  // four pictures
  TUnReDo h(budget);
  Bitmap32 first(side, side, 0xFF000000u);
  for (int i = 0; i < 6; ++i) {
    PictureNode node;
    node.After.Bitmap = i == 0 ? first : Bitmap32(side, side, 0xFF000000u + uint32_t(i));
    h.Push(ukPicture).append(node);
  }
  // Four steps within the bound, and the newest one.
  EXPECT_EQ(h.undoDepth(), 5);
  EXPECT_LE(h.pictureBytes(), budget + int64_t(side) * side * 4);
  EXPECT_TRUE(first.image().isDetached()) << "the dropped step freed its picture";

  // A picture shared by many steps counts once.
  TUnReDo shared(budget);
  for (int i = 0; i < 10; ++i) {
    PictureNode node;
    node.Before.Bitmap = first;
    node.After.Bitmap = first;
    shared.Push(ukPicture).append(node);
  }
  EXPECT_EQ(shared.undoDepth(), 10);
  EXPECT_EQ(shared.pictureBytes(), first.image().sizeInBytes());

  // Past the bound with one step: it stays, else nothing could be undone.
  TUnReDo huge(budget);
  PictureNode node;
  node.After.Bitmap = Bitmap32(side * 3, side, 0xFF000000u);
  node.Before.Bitmap = Bitmap32(side * 3, side, 0xFF000001u);
  huge.Push(ukPicture).append(node);
  EXPECT_EQ(huge.undoDepth(), 1);
}

TEST(UnReDoTest, AGestureExtendsOnlyItsOwnNewestStep) {
  TUnReDo h;
  EXPECT_EQ(h.Extendable(ukText), nullptr) << "no gesture open";
  h.Push(ukText);
  h.beginGesture();
  EXPECT_EQ(h.Extendable(ukText), nullptr) << "recorded before the gesture";
  h.Push(ukText);
  UndoStep* step = h.Extendable(ukText);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(h.Extendable(ukOpacity), nullptr) << "another kind";
  h.markSaved();
  h.Extended();
  EXPECT_FALSE(h.atSaved()) << "an extended step leads to a new state";
  EXPECT_EQ(h.undoDepth(), 2);

  h.Push(ukFlip);
  EXPECT_EQ(h.Extendable(ukText), nullptr) << "another step came between";
  h.Push(ukText);
  h.StepBack();
  h.StepForward();
  EXPECT_FALSE(h.gestureOpen()) << "undo and redo end the gesture";
  EXPECT_EQ(h.Extendable(ukText), nullptr);

  h.beginGesture();
  h.Push(ukText);
  h.endGesture();
  EXPECT_EQ(h.Extendable(ukText), nullptr) << "an ended gesture";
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
  EXPECT_EQ(h.undoDepth(), 0);
  EXPECT_EQ(h.redoDepth(), 0);
  EXPECT_EQ(h.StepBack(), nullptr);
  EXPECT_EQ(h.current().Kind, ukNone);
}

TEST(UnReDoTest, DroppingTheOldestStepFreesItsPictures) {
  TUnReDo h;
  Bitmap32 picture(8, 8, 0xFF102030u);
  {
    PictureNode node;
    node.Before.Bitmap = picture;
    h.Push(ukPicture).append(node);
  }
  for (int i = 0; i < TUnReDo::kMaxSteps - 1; ++i) h.Push(ukFlip);
  EXPECT_FALSE(picture.image().isDetached());
  h.Push(ukFlip);  // one more than the history keeps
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

  // The saved state, then more steps than the history holds: the oldest go, and
  // undo stops before the saved state.
  h.markSaved();
  for (int i = 0; i < TUnReDo::kMaxSteps + 2; ++i) h.Push(ukFlip);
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
