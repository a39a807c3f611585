// The script file mapped into memory: it holds the file's bytes, and a file
// cut short by another program while the run uses it ends the run with the
// loss reported, not with a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "konzol.h"

namespace {

std::filesystem::path szkriptfajl(const std::string& nev, const std::string& tartalom) {
  const auto ut = std::filesystem::temp_directory_path() / nev;
  std::ofstream(ut, std::ios::binary) << tartalom;
  return ut;
}

// A table of `sorok` rows and an expression line that shows it.
std::string tablas_szkript(int sorok) {
  std::string s = "R(a,b)\n";
  for (int i = 0; i < sorok; ++i)
    s += std::to_string(i) + ",'sor" + std::to_string(i) + "'\n";
  return s + "\nR\n";
}

TEST(Lekepezes, HoldsTheFileAsItsBytesAndRunsAsARead) {
  const std::string tartalom = tablas_szkript(1000);
  const auto ut = szkriptfajl("relalg_lekepezes_bajtok.txt", tartalom);
  std::optional<Szkript> szkript = lekepezve(ut);
  ASSERT_TRUE(szkript.has_value());
  ASSERT_EQ(szkript->meret(), tartalom.size());
  EXPECT_EQ(std::string(szkript->adat(), szkript->meret()), tartalom);
  std::ostringstream mappbol, szovegbol;
  futtat(std::move(*szkript), mappbol);
  futtat(tartalom, szovegbol);
  EXPECT_EQ(mappbol.str(), szovegbol.str());
  EXPECT_FALSE(lekepezes_serult());
  szkript.reset();  // a mapped file cannot be removed on Windows
  std::filesystem::remove(ut);
}

TEST(Lekepezes, LeavesWhatItCannotMapToBeRead) {
  const auto ures = szkriptfajl("relalg_lekepezes_ures.txt", "");
  EXPECT_FALSE(lekepezve(ures).has_value());
  std::filesystem::remove(ures);
  EXPECT_FALSE(lekepezve(std::filesystem::temp_directory_path()).has_value());
  EXPECT_FALSE(lekepezve("relalg_nincs_ilyen_fajl.txt").has_value());
}

#ifndef _WIN32
TEST(Lekepezes, MapsOneFileAtATime) {
  const auto ut = szkriptfajl("relalg_lekepezes_egy.txt", "R(a)\n1\n");
  std::optional<Szkript> elso = lekepezve(ut);
  ASSERT_TRUE(elso.has_value());
  EXPECT_FALSE(lekepezve(ut).has_value());
  elso.reset();
  EXPECT_TRUE(lekepezve(ut).has_value());
  std::filesystem::remove(ut);
}

TEST(Lekepezes, AFileCutShortWhileMappedEndsTheRunAndIsReported) {
  const auto ut = szkriptfajl("relalg_lekepezes_csonka.txt", tablas_szkript(200000));
  std::optional<Szkript> szkript = lekepezve(ut);
  ASSERT_TRUE(szkript.has_value());
  std::filesystem::resize_file(ut, 0);
  std::ostringstream ki;
  futtat(std::move(*szkript), ki);
  std::filesystem::remove(ut);
  EXPECT_TRUE(lekepezes_serult());
}
#endif

}  // namespace
