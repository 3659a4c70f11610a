#include "platform/qt/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace tc::qt {

const std::string& ownFontConfigXml() {
    // The font folders and caches of fontconfig's own default, and the options a stock Debian
    // desktop sets: antialiasing, slight hinting, the default LCD filter, no hinting for
    // DejaVu Sans below 7.5 pixels, slanted or emboldened outlines for a face that lacks its
    // italic or bold, no bitmap faces, and the generic families for characters a face lacks.
    static const std::string xml = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>

  <match target="pattern"><edit name="antialias" mode="append"><bool>true</bool></edit></match>
  <match target="pattern"><edit name="hintstyle" mode="append"><const>hintslight</const></edit></match>
  <match target="pattern"><edit name="lcdfilter" mode="append"><const>lcddefault</const></edit></match>

  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family><family>Liberation Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family><family>Liberation Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family><family>Liberation Mono</family></prefer></alias>

  <match target="font">
    <test name="family"><string>DejaVu Sans</string></test>
    <test name="pixelsize" compare="less"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>

  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>

  <selectfont>
    <rejectfont><pattern><patelt name="outline"><bool>false</bool></patelt></pattern></rejectfont>
  </selectfont>
</fontconfig>
)";
    return xml;
}

namespace {

// True when the configuration finds every one of the families (one listing of the family names
// of all fonts).
bool hasFamilies(FcConfig* config, std::initializer_list<const char*> families) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool ok = pattern && objects;
    FcFontSet* fonts = ok ? FcFontList(config, pattern, objects) : nullptr;
    for (const char* family : families) {
        bool found = false;
        for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
            FcChar8* name = nullptr;
            for (int v = 0; !found && FcPatternGetString(fonts->fonts[i], FC_FAMILY, v, &name) == FcResultMatch; ++v)
                found = std::strcmp(reinterpret_cast<const char*>(name), family) == 0;
        }
        ok = ok && found;
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return ok;
}

bool ownSetupInUse = false;

}  // namespace

bool ownFontSetupInUse() { return ownSetupInUse; }

bool useOwnFontSetup() {
    if (ownSetupInUse) return true;
    for (const char* chosen : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "TURFCLASH_SYSTEM_FONTS"})
        if (std::getenv(chosen)) return false;
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    const auto* xml = reinterpret_cast<const FcChar8*>(ownFontConfigXml().c_str());
    bool ok = FcConfigParseAndLoadFromMemory(config, xml, FcTrue) && FcConfigBuildFonts(config);
    ok = ok && hasFamilies(config, {"Liberation Sans", "DejaVu Sans", "Liberation Mono"});
    // Once current it stays for the life of the program; whether fontconfig takes a reference
    // of its own differs between versions, so this one is never given back.
    if (ok && FcConfigSetCurrent(config)) return ownSetupInUse = true;
    FcConfigDestroy(config);
    return false;
}

}  // namespace tc::qt
