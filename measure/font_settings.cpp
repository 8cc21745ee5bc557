// Hands the font choices of the settings to the kit's default font.
#include "measure/font_settings.h"
#include "platform/kit.h"

namespace {

// The settings number AntiAliasType against the kit's rendering types.
constexpr int kGreyLevels = 2;
constexpr int kSupersample4 = 0x12;
constexpr int kSupersample8 = 0x22;
constexpr int kBiLevel = 0;

}  // namespace

void ApplyFontSettings(const struct Settings& settings) {
    if (settings.AntiAlias) {
        switch (settings.AntiAliasType) {
            case 0:
                SetDefaultFontType(kGreyLevels);
                break;
            case 1:
                SetDefaultFontType(kSupersample4);
                break;
            case 2:
                SetDefaultFontType(kSupersample8);
                break;
            case 3:
                SetDefaultFontType(kBiLevel);
                break;
            default:
                break;  // the kit's start value stays
        }
    }
    // Not bold: the renderer's normal weight instead of the kit's semi-bold.
    if (!settings.FontBold) SetDefaultFontThickness(0);
    if (settings.FontName[0] != '\0') SetDefaultFontFace(settings.FontName, -1);
    SetDefaultFontSize(settings.FontSize);
}
