#pragma once
// The main menu's part of the animation catalogue (sample/data/animations.xml,
// made by sample_level_files.h): the title's three animations, each a strip
// of frames stacked from the top (the pictures come from
// sample_menu_files.h).
namespace sample_menu {

inline constexpr char kTitleAnimations[] =
    "  <!-- the main menu's title -->\n"
    "  <Animation id=\"menu_title_first\" path=\"data/menu/mainMenu/title_first.png\" "
    "period=\"1200\" frames=\"4\" isLoop=\"0\" StickOnEnd=\"1\"/>\n"
    "  <Animation id=\"menu_title_idle\" path=\"data/menu/mainMenu/title_idle.png\" "
    "period=\"1000\" frames=\"2\" isLoop=\"1\"/>\n"
    "  <Animation id=\"menu_title_action\" path=\"data/menu/mainMenu/title_action.png\" "
    "period=\"800\" frames=\"4\" isLoop=\"0\" StickOnEnd=\"1\"/>\n";

}  // namespace sample_menu
