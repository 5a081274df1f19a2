// The raw level table: for each level number, the templates it picks from with equal chance.
#include "game/world/level_table.h"

#include <string_view>

namespace tidewell {

namespace {

// Turns a constant list of level numbers and space-separated template names into a map from level
// number to a vector of names. The rows are fixed at compile time, and the splitting happens at
// run time, on the first call to LevelTable. That call builds the map, and later calls return the
// same one without splitting again. The order of names within a row is kept, and callers can read
// the map but not change it.
struct Row {
  int level;
  // Exactly one space between names, and none at the start: the splitter takes whatever lies
  // before a space as a name, so a doubled space would add an empty one. The views point at string
  // literals, which live as long as the program.
  std::string_view names;  // separated by single spaces
};

// Kept as data: written out as a map of vectors, it compiled to 40 KB of code.
// clang-format off
constexpr Row Rows[] = {
    {0, "Level_One"},
    {1, "Level_Two"},
    {2, "Level_Three"},
    {3, "Level_HelloJelly"},
    {4, "Level_EasySide"},
    {5, "Level_EasyMid"},
    {6, "Level_EasyCycle"},
    {7, "Level_EasyStarters"},
    {8, "Level_EasyJellyShort"},
    {9, "Level_World1Wind"},
    {10, "Level_EasyMid Level_EasyCycle"},
    {11, "Level_EasySide Level_World1Wind Level_EasyStarters"},
    {12, "Level_EasyJellyShort Level_EasyStarters"},
    {13, "Level_ShortBlockMid"},
    {14, "Level_EasyJellyShort Level_EasyStarters Level_ShortBlockMid"},
    {15, "Level_EasyJellyPatternSide Level_World1Wind"},
    {16, "Level_World1WindJellys"},
    {17, "Level_EasyJellyPatternSide Level_World1Wind"},
    {18, "Level_ShortBlockMid Level_EasyCycle Level_EasyJellyPatternSide"},
    {19, "Level_World1End"},
    {20, "Level_World2Welcome"},
    {21, "Level_HelloTadpole"},
    {22, "Level_ShortTadpoleMid"},
    {23, "Level_EasyLeft"},
    {24, "Level_EasyRight"},
    {25, "Level_EasyLeft"},
    {26, "Level_World2Wind"},
    {27, "Level_ShortTadpoleMid Level_MediumPatternJellyMid"},
    {28, "Level_EasyJellyPatternSide Level_World2Wind"},
    {29, "Level_MediumTadpoleBlockMid"},
    {30, "Level_MediumLongTadpoleMoray"},
    {31, "Level_MediumRight Level_EasyRight"},
    {32, "Level_MediumLeft"},
    {33, "Level_MediumRight Level_MediumTight"},
    {34, "Level_MediumTight"},
    {35, "Level_HelloDraft"},
    {36, "Level_MediumTight Level_MediumTadpoleBlockMid"},
    {37, "Level_MediumPatternJellyMid Level_ShortTadpoleMid"},
    {38, "Level_HelloDraft"},
    {39, "Level_World2End"},
    {40, "Level_World3Welcome"},
    {41, "Level_HelloFollower"},
    {42, "Level_MediumFollowerRandom"},
    {43, "Level_MediumLongFollowerMid"},
    {44, "Level_MediumGOLeft"},
    {45, "Level_IntermediumRight"},
    {46, "Level_IntermediumLeft"},
    {47, "Level_MediumWindW3Mid"},
    {48, "Level_IntermediumShortRandom"},
    {49, "Level_World3DraftShort"},
    {50, "Level_HelloClone"},
    {51, "Level_IntermediumCloneRun"},
    {52, "Level_IntermediumDuo"},
    {53, "Level_IntermediumDuo"},
    {54, "Level_IntermediumDuo"},
    {55, "Level_IntermediumZig1"},
    {56, "Level_IntermediumZag1"},
    {57, "Level_IntermediumZig1"},
    {58, "Level_World3DraftShort"},
    {59, "Level_World3End"},
    {60, "Level_World4Welcome"},
    {61, "Level_HelloStalkup"},
    {62, "Level_IntermediumStalkup"},
    {63, "Level_IntermediateDuo"},
    {64, "Level_IntermediateDuo"},
    {65, "Level_IntermediateDuo"},
    {66, "Level_IntermediateLong"},
    {67, "Level_IntermediateAngle1"},
    {68, "Level_IntermediateAngle2"},
    {69, "Level_IntermediateAngle3 Level_IntermediumStalkup"},
    {70, "Level_HelloWhirler"},
    {71, "Level_IntermediateWhirler"},
    {72, "Level_World4Draft"},
    {73, "Level_IntermediateMisc"},
    {74, "Level_IntermediateGoLeft"},
    {75, "Level_IntermediateAngle30Right"},
    {76, "Level_IntermediateAngle30Left"},
    {77, "Level_IntermediateAngle30Right"},
    {78, "Level_World4Draft"},
    {79, "Level_World4End"},
    {80, "Level_World5Welcome"},
    {81, "Level_HelloBomb"},
    {82, "Level_HardBombStarters"},
    {83, "Level_HardDuo"},
    {84, "Level_HardDuo"},
    {85, "Level_HardDuo"},
    {86, "Level_HardBlock"},
    {87, "Level_HardAngleRight"},
    {88, "Level_HardMisc"},
    {89, "Level_HardAngleLeft"},
    {90, "Level_HardMisc"},
    {91, "Level_HardPuzzleEntry"},
    {92, "Level_HardPuzzle"},
    {93, "Level_HardPuzzle"},
    {94, "Level_HardPuzzle Level_World5Draft"},
    {95, "Level_World5DraftLong"},
    {96, "Level_World5Draft"},
    {97, "Level_HardLong"},
    {98, "Level_HardShort"},
    {99, "Level_99"},
};
// clang-format on

std::map<int, std::vector<std::string>> Build() {
  std::map<int, std::vector<std::string>> table;
  for (const Row& row : Rows) {
    // Creates the vector the first time a level number is seen. A second row with the same number
    // would add to that vector, not replace it.
    std::vector<std::string>& names = table[row.level];
    // For level 10, the first pass finds the space at index 13, stores "Level_EasyMid" and leaves
    // "Level_EasyCycle"; the second finds no space, stores that and ends the loop.
    for (std::string_view rest = row.names; !rest.empty();) {
      const size_t space = rest.find(' ');
      // Without a space, the count is npos and substr takes all that is left. The name is copied
      // into a string of its own.
      names.emplace_back(rest.substr(0, space));
      // The last name needs its own case: npos + 1 wraps round to 0, so substr would give the same
      // text again and the loop would never end.
      rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
  }
  return table;
}

}  // namespace

const std::map<int, std::vector<std::string>>& LevelTable() {
  // Built on the first call, once even if several threads arrive together, and kept until the
  // program ends, so the returned reference stays valid meanwhile.
  static const std::map<int, std::vector<std::string>> table = Build();
  return table;
}

}  // namespace tidewell
