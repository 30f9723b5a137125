#pragma once

// The reference scene built as a Fotelle document, shared by the benchmarks
// that time what a user does with it.

#include "bench_scene.h"
#include "core/document.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"

namespace bench {

// One photo of the scene as a layer: 900x675 at its centre, turned, masked,
// translucent and shadowed as its row says.
// `file` is the photo's path: a project saved from the scene copies the camera
// JPEG, as it does for a photo the user placed.
inline void addSceneLayer(fotelle::Document& d, const fotelle::Bitmap32& photo, const SceneRow& row,
                          const fotelle::Bitmap32& mask, const QString& file) {
  const fotelle::FloatRect at{row.cx - 450, row.cy - 337.5f, row.cx + 450, row.cy + 337.5f};
  fotelle::TNewRotLayer* l = d.addContentLayer(photo, fotelle::lkPhoto, at, file);
  l->SetAngle(-row.angle);  // the scene turns clockwise; our angles turn the other way
  l->Opacity = int(row.opacity * 255 + 0.5f);
  if (row.masked) l->SetMask(mask);
  l->ShadowOffsetX = l->ShadowOffsetY = 15;
  l->ShadowOpacity = 60;
  l->ShadowSoftness = 8;
  l->SetShadow(true);
}

// Builds the scene; returns the milliseconds spent decoding.
inline double buildScene(fotelle::Document& d, const QString& data,
                         fotelle::StderrPrompter& prompter) {
  d.Settings.Width = 3000;
  d.Settings.Height = 2400;
  d.RebuildPage(false, QSize(), prompter);
  d.setViewScale(0.4f, QSize(1920, 1080));  // as the editor shows such a page
  fotelle::Bitmap32 mask;
  fotelle::LoadPictureFile(data + "/mask.png", mask, prompter);
  double decodeMs = 0;
  for (const SceneRow& row : readScene(data + "/../scene.tsv")) {
    fotelle::Bitmap32 photo;
    const auto t = Clock::now();
    fotelle::LoadPictureFile(data + "/" + row.photo, photo, prompter);
    decodeMs += msSince(t);
    addSceneLayer(d, photo, row, mask, data + "/" + row.photo);
  }
  return decodeMs;
}

}  // namespace bench
