#pragma once

#include <QColor>
#include <QtGlobal>
#include <QRect>
#include <QSize>

#include <array>
#include <string_view>

namespace tarvelin::layout {

// Every place and size of the window, in one table. The layout is drawn in
// twips (15 to a pixel); pixel rectangles are derived by rounding.
enum class Kind { PictureArea, CommandButton, Label, HScrollBar, VScrollBar, ListBox, PictureHolder };

// A control's text is the source of its translation in the "Layout"
// context; a file name (TARVELIN.JSD) is not marked and stays as it is.
struct Control
{
    std::string_view name;
    Kind kind;
    std::string_view text;
    int left, top, width, height; // twips
    int tab;                      // tab index, -1 where the control takes no focus
};

inline constexpr std::array<Control, 24> Controls{{
    {"ImageSource", Kind::PictureArea, "", 60, 90, 2445, 1725, 0},
    {"btn_PasteImage", Kind::CommandButton, QT_TRANSLATE_NOOP("Layout", "Wklej Obraz"), 60, 2100, 1125, 350, 1},
    {"Btn_PasteShadow", Kind::CommandButton, QT_TRANSLATE_NOOP("Layout", "Wklej Cien"), 30, 4500, 1365, 350, 2},
    {"BoxSource", Kind::PictureArea, "", 7080, 4110, 615, 525, 3},
    {"VScroll", Kind::VScrollBar, "", 7050, 660, 285, 3435, 4},
    {"HScroll", Kind::HScrollBar, "", 2730, 4080, 4335, 285, 5},
    {"STIRow", Kind::Label, QT_TRANSLATE_NOOP("Layout", "Obraz"), 2730, 30, 4845, 300, 6},
    {"STICol", Kind::Label, QT_TRANSLATE_NOOP("Layout", "Cien"), 2730, 330, 4845, 300, 7},
    {"WorkImage", Kind::PictureArea, "", 2700, 690, 4335, 3405, 8},
    {"VSScroll", Kind::VScrollBar, "", 7350, 660, 285, 3435, 9},
    {"HSScroll", Kind::HScrollBar, "", 2730, 4380, 4335, 285, 10},
    {"ShadowSource", Kind::PictureArea, "", 60, 2490, 2445, 1725, 11},
    {"JSDSource", Kind::PictureArea, "", 6900, 4740, 2895, 2325, 12},
    {"Btn_AddItem", Kind::CommandButton, QT_TRANSLATE_NOOP("Layout", "Dod"), 7830, 3900, 1125, 350, 13},
    {"JSDList", Kind::ListBox, "", 7800, 690, 1545, 1620, 14},
    {"btn_RemoveItem", Kind::CommandButton, QT_TRANSLATE_NOOP("Layout", "Usun"), 7830, 2670, 1125, 350, 15},
    {"Btn_BuildJSD", Kind::CommandButton, QT_TRANSLATE_NOOP("Layout", "Buduj"), 7830, 3030, 1125, 350, 16},
    {"IloscJSD", Kind::Label, QT_TRANSLATE_NOOP("Layout", "Ilosc JSDs = "), 7830, 2430, 2325, 255, 17},
    {"Label1(0)", Kind::Label, QT_TRANSLATE_NOOP("Layout", "Lista budowanych JSD."), 7710, 180, 1665, 465, 18},
    {"Label1(1)", Kind::Label, "TARVELIN.JSD", 7860, 3420, 1665, 465, 19},
    {"ImageSize", Kind::PictureHolder, "", 30, 7800, 2295, 1635, -1},
    {"ShadowSize", Kind::PictureHolder, "", 2370, 7800, 2295, 1635, -1},
    {"BoxSize", Kind::PictureHolder, "", 4710, 7800, 2085, 1275, -1},
    {"JSDSize", Kind::PictureHolder, "", 6840, 7800, 2085, 1275, -1},
}};

// The palette is laid out in whole pixels.
struct PaletteMember
{
    int left, top, width, height;
    bool refused; // crossed out: a click only beeps
};

inline constexpr std::array<PaletteMember, 24> Palette{{
    {14, 334, 18, 21, false},  {42, 330, 28, 25, false},  {74, 330, 28, 25, false},
    {110, 326, 37, 30, false}, {152, 328, 37, 30, false}, {194, 328, 37, 30, false},
    {236, 324, 46, 34, false}, {288, 324, 46, 34, false}, {340, 320, 55, 38, true},
    {398, 320, 54, 38, true},  {14, 380, 18, 30, false},  {40, 376, 28, 35, false},
    {74, 376, 28, 35, false},  {110, 372, 37, 39, true},  {152, 372, 37, 39, true},
    {194, 372, 37, 39, false}, {236, 368, 46, 44, false}, {288, 368, 46, 44, false},
    {340, 364, 55, 48, false}, {398, 364, 54, 48, false}, {12, 414, 63, 52, false},
    {86, 416, 64, 53, false},  {168, 416, 72, 57, false}, {252, 416, 72, 57, false},
}};

inline constexpr QSize ClientSize{658, 475};

// The classic system colours the layout names. Fixed values keep the canvas
// and the source areas the same on every desktop theme, so the key colour
// that an empty area yields is known.
inline const QColor ColorWindow{255, 255, 255};       // system colour 5
inline const QColor ColorWindowText{0, 0, 0};         // system colour 8
inline const QColor ColorActiveBorder{212, 208, 200}; // system colour 10
inline const QColor ColorButtonFace{212, 208, 200};   // picture box default background

// The readout labels' font: Arial 12 pt bold.
inline constexpr std::string_view ReadoutFontFamily = "Arial";
inline constexpr int ReadoutFontPoints = 12;

const Control &control(std::string_view name);
QRect pixelRect(const Control &c);
QSize pixelSize(const Control &c);
QRect pixelRect(const PaletteMember &m);

} // namespace tarvelin::layout
