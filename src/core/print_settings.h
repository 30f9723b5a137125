#pragma once

namespace fotelle {

// How the page is placed on paper when printed; kept in the settings file.
struct PrintSettings {
  double Top = 20.0;
  double Left = 20.0;
  int TopUnit = 0;
  int LeftUnit = 0;
  bool Center = true;
  double Scale = 100.0;
  bool FitPage = false;  // written, never read: every start begins without it
  int WidthUnit = 0;
  int HeightUnit = 0;
  bool BorderBox = true;
  double Bleed = 0.125;
  int BleedUnit = 0;
  bool SavePaper = true;
  // The print size in HeightUnit and WidthUnit. Not stored: 0 means the
  // picture's natural size (its pixels / 300 inches), put in when first needed.
  double Height = 0;
  double Width = 0;
  // Crop marks at the bleed around each printed copy.
  bool CropMarks = false;

  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

}  // namespace fotelle
