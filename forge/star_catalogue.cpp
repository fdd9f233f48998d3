#include "forge/star_catalogue.h"

#include <cmath>

namespace celestra {

std::array<TConstellation, MaxConstellations> Constellations{};
int16_t NumConstellations = 0;
int16_t CurrentConstellation = 0;

namespace {

struct BuiltInStar {
  std::string_view StarName;
  std::string_view designation;
  double RA;
  double dec;
  double Mv_app;
  double BV;
  double Ly_Dist;
  std::string_view SpType;
};

struct BuiltInConstellation {
  std::string_view name;
  std::span<const BuiltInStar> stars;
};

// Blanks at the ends of texts are part of the data ("M2_Ia ", "ADS 5423B "), and "FO" in
// two spectral types is spelt with the letter O as the catalogue has always had it.
constexpr BuiltInStar Orion[] = {
    {"Betelgeuse", "Yale 2061", 87.5, 7.4, 0.8, 1.86, 1410, "M2_Ia "},
    {"Alnilam", "Yale 1903", 84.05, -1.2, 1.7, -0.19, 1300, "B0_Ia "},
    {"Rigel", "Yale 1713", 77.5, -8.32, 0.11, -0.03, 250, "B8_Ia"},
    {"Bellatrix", "Yale 1790", 80, 6.27, 1.63, -0.22, 112, "B2_III"},
    {"Mintaka", "Yale 1852", 83, -0.3, 2.23, -0.14, 232, "O9_II"},
    {"Alnitak", "Yale 1949", 85.33, -1.95, 2.05, -0.14, 135, "O9_I"},
    {"Saiph", "Yale 2004", 86.92, -9.67, 2.06, -0.18, 217, "B0_I"},
    {"Nair al Saif", "Yale 1899", 83.85, -5.92, 2.76, -0.23, 130, "O9_III"},
};

constexpr BuiltInStar Scorpio[] = {
    {"Graffias", "Yale 5985", 241.35, -19.6, 2.62, -0.07, 520, "B0_V"},
    {"Dschubba", "Yale 5953", 240, -22.61, 2.3, -0.11, 520, "B0_V"},
    {"Pi Scorpii", "Yale 5944", 239.75, -26.1, 2.9, -0.19, 570, "B1_V"},
    {"Sigma Scorpii", "Yale 6084", 245.25, -25.35, 2.88, -0.14, 550, "B1_III"},
    {"Antares", "Yale 6134", 247.35, -26.43, 0.96, 1.8, 520, "M1_I"},
    {"Tau Scorpio", "Yale 6165", 248.97, -28.22, 2.83, -0.25, 520, "B0_V"},
    {"Epsilon Scorpio", "Yale 6241", 252.55, -34.3, 2.3, 1.15, 89, "K2_III"},
    {"Eta Scorpio", "Yale 6380", 258, -43.24, 3.33, 0.41, 42, "FO_IV"},
    {"Sargas", "Yale 6553", 264.32, -43, 1.86, 0.4, 197, "FO_I"},
    {"Shaula", "Yale 6527", 263.4, -37.1, 1.62, -0.21, 320, "B1_V"},
};

constexpr BuiltInStar Pleiades[] = {
    {"Taygeta", "Yale 1145", 56.3, 24.47, 4.3, -0.11, 400, "B6_V"},
    {"Maia", "Yale 1149", 56.45, 24.37, 3.88, -0.07, 400, "B7_III"},
    {"Electra", "Yale 1142", 56.22, 24.01, 3.7, -0.11, 400, "B6_III"},
    {"Merope", "Yale 1156", 56.57, 23.95, 4.18, -0.06, 400, "B6_IV"},
    {"Alcyone", "Yale 1165", 56.87, 24.12, 2.87, -0.09, 400, "B7_III"},
    {"Atlas", "Yale 1178", 57.3, 24.05, 3.63, -0.08, 400, "B8_III"},
    {"Pleione", "Yale 1180", 57.3, 24.13, 5.05, -0.08, 232, "B8"},
    {"Asterope", "Yale 1151", 56.47, 24.56, 5.76, -0.04, 230, "B8V"},
    {"Celaeno", "Yale 1140", 56.2, 24.29, 5.45, -0.04, 320, "B8_III"},
};

constexpr BuiltInStar Hyades[] = {
    {"Epsilon Tauri", "Yale 1409", 67.15, 19.18, 3.53, 1.01, 163, "K0_III"},
    {"-", "Yale 1389", 66.37, 17.93, 4.3, 0.05, 171, "A2_IV"},
    {"-", "Yale 1373", 65.72, 17.53, 3.76, 0.98, 163, "K0_III"},
    {"-", "Yale 1346", 64.95, 15.62, 3.63, 0.99, 163, "K0_III"},
    {"Pi Tauri", "Yale 1396", 66.65, 14.72, 4.69, 0.98, 250, "G8_III"},
    {"Theta 2 Tauri", "Yale 1412", 67.15, 15.86, 3.41, 0.18, 112, "A7_III"},
    {"-", "Yale 1473", 69.55, 12.51, 4.27, 0.13, 181, "A5_V"},
    {"Aldebaran", "Yale 1157", 68.97, 16.5, 0.86, 1.53, 60, "K5_III"},
    {"Sigma 2 Tauri", "Yale 1479", 69.82, 15.92, 4.68, 0.16, 155, "A5_V"},
    {"Rho Tauri", "Yale 1444", 68.45, 14.85, 4.65, 0.24, 148, "F0_V"},
};

constexpr BuiltInStar NearbyStars[] = {
    {"-", "HD225213", 0, 0, 8.63, 1.45, 14.48, "M4V"},
    {"Eta Cas", "Yale 219", 0, 0, 3.45, 0.57, 19.2, "G0V"},
    {"61 Cyg", "Yale 8085/6", 0, 0, 5.22, 1.17, 11.1, "K5_V"},
    {"Sirius", "Yale 2491", 0, 0, -1.46, 0, 19.4, "A1_V"},
    {"Sirius B", "ADS 5423B ", 0, 0, 8.68, 0, 19.4, "WDwrf"},
    {"Procyon", "Yale 2943", 0, 0, 0.37, 0.42, 11.4, "F5_V"},
    {"Alpha Cen B", "Yale 5460", 0, 0, 1.33, 0.88, 4.37, "K5_V"},
    {"Altair", "Yale 7557", 0, 0, 0.76, 0.22, 16.5, "A7_V"},
    {"Kruger 60", "-", 0, 0, 9.85, 1.62, 12.88, "M3 "},
    {"The Sun", "-", 0, 0, -26.74, 0.65, 1.5776E-5, "G2_V "},
};

constexpr BuiltInConstellation BuiltIn[] = {
    {"Orion", Orion},
    {"Scorpio", Scorpio},
    {"Pleiades", Pleiades},
    {"Hyades", Hyades},
    {"Some nearby stars", NearbyStars},
};

}  // namespace

void FillBuiltInCatalogue() {
  for (TConstellation& constellation : Constellations)
    for (TStar& star : constellation.stars) star.Pairs.fill({0.5, 0.0});

  for (std::size_t i = 0; i < std::size(BuiltIn); ++i) {
    TConstellation& constellation = Constellations[i];
    constellation.name.Assign(BuiltIn[i].name);
    constellation.numstars = static_cast<int16_t>(BuiltIn[i].stars.size());
    for (std::size_t j = 0; j < BuiltIn[i].stars.size(); ++j) {
      const BuiltInStar& from = BuiltIn[i].stars[j];
      TStar& star = constellation.stars[j];
      star.StarName.Assign(from.StarName);
      star.designation.Assign(from.designation);
      star.RA = from.RA;
      star.dec = from.dec;
      star.Mv_app = from.Mv_app;
      star.BV = from.BV;
      star.Ly_Dist = from.Ly_Dist;
      star.SpType.Assign(from.SpType);
    }
  }
  NumConstellations = static_cast<int16_t>(std::size(BuiltIn));

  // 2.1715 is 5 / ln 10: the distance modulus turns apparent into absolute magnitude.
  for (int i = 0; i < NumConstellations; ++i) {
    TConstellation& constellation = Constellations[i];
    for (int j = 0; j < constellation.numstars; ++j) {
      TStar& star = constellation.stars[j];
      star.MVis = std::log(1.0 / star.Ly_Dist) * 2.1715 + star.Mv_app + 7.56;
    }
  }
}

}  // namespace celestra
