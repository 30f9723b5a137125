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

  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

}  // namespace fotelle
