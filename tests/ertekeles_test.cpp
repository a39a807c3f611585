// Grading: one table of cases per rule, each a task's options, its
// reference answer and a student's lines on a small sheet with one hidden
// data set; then the submission as a whole, and the digest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beadas.h"
#include "diakpeldany.h"
#include "ertekeles.h"
#include "feladatlap.h"
#include "kivonat.h"

namespace {

// The data is chosen for the cases below: R holds 2,'y' twice to tell sets from bags, S shares
// that row with R, and C has a comma inside its last cell. The hidden set gives R another content,
// where two rows have 'x' in b, and carries a hint for the student.
const std::string adatok =
    "```relalg data sheet=t version=1\n"
    "R(a,b)\n1,'x'\n2,'y'\n2,'y'\n\nS(a,b)\n2,'y'\n3,'z'\n\nC(k,v)\n1,'a,b'\n2,'c'\n```\n"
    "```relalg hidden hint=\"look at b\"\nR(a,b)\n1,'x'\n4,'x'\n```\n";

// Builds a sheet with the single task q1: the options go on the opening fence line and the
// reference answer fills the block.
std::string lap_szovege(const std::string& opciok, const std::string& referencia) {
  return adatok + "## Task\n```relalg answer id=q1 " + opciok + "\n" + referencia + "\n```\n";
}

// `fajta` and the two texts describe the first reason only and are looked at when the case is
// expected to fail, so passing cases fill them with placeholders such as {}.
struct Eset {
  const char* nev;
  std::string opciok, referencia, valasz;
  bool atment;
  double pont;
  Ok_fajta fajta;            // of the first reason, when it fails
  std::string tanarnak;      // a part of the first reason's teacher's text
  std::string diaknak = "";  // a part of its student's text
};

// Runs one case from sheet to grade: reads the sheet, cuts the answer into lines, grades it and
// compares verdict, points and first reason. A failed ASSERT leaves only this function, so the
// calling loop goes on with the next case, and `e.nev` in the messages tells which one failed.
void ellenoriz(const Eset& e, std::size_t max_sorok = 1000) {
  const Feladatlap lap = lapot_olvas(lap_szovege(e.opciok, e.referencia));
  ASSERT_TRUE(lap.hibak.empty()) << e.nev << ": " << lap.hibak[0].szoveg;
  const Ertekelo ertekelo(lap, Korlatok{max_sorok, 0});
  std::vector<std::string> sorok;
  // Cuts at line feeds. The `<=` lets an empty answer give one empty line, and "a\nb" gives two;
  // at the last line `j` is the size, so the next `i` lies past it and the loop ends.
  for (std::size_t i = 0, j; i <= e.valasz.size(); i = j + 1) {
    j = std::min(e.valasz.find('\n', i), e.valasz.size());
    sorok.push_back(e.valasz.substr(i, j - i));
  }
  const Feladat_eredmeny r = ertekelo.ertekel(lap.feladatok[0], valaszt_olvas(sorok, 100));
  EXPECT_EQ(r.atment(), e.atment) << e.nev;
  // Exact comparison is fine for the points used here, 0, 1 and 1.5, which a double holds exactly.
  EXPECT_EQ(r.pont, e.pont) << e.nev;
  // The verdict was already compared above; leaving here when there is no reason keeps `front()`
  // off an empty list.
  if (e.atment || r.okok.empty()) return;
  const Ok& ok = r.okok.front();
  EXPECT_EQ(ok.fajta, e.fajta) << e.nev << ": " << ok.tanarnak;
  // Only a part has to match. An empty expected text is found in anything, so a case that leaves
  // out `diaknak` does not check the student's text.
  EXPECT_NE(ok.tanarnak.find(e.tanarnak), std::string::npos) << e.nev << ": " << ok.tanarnak;
  EXPECT_NE(ok.diaknak.find(e.diaknak), std::string::npos) << e.nev << ": " << ok.diaknak;
}

TEST(Ertekeles, ColumnOrder) {
  // By default columns are matched by name, so swapping them passes but renaming them fails even
  // with the right rows. With columns=positional it is the other way round: the swapped answer has
  // 'x',1 and 'y',2 where 1,'x' and 2,'y' are expected, hence 2 missing and 2 extra, the duplicate
  // row counting once.
  const Eset esetek[] = {
      {"by name, any order", "", "project(R,a,b)", "project(R,b,a)", true, 1, {}, ""},
      {"by place, swapped", "columns=positional", "project(R,a,b)", "project(R,b,a)", false, 0,
       Ok_fajta::sorok, "on the shown data: 2 rows missing, 2 rows extra"},
      {"by place, other names",
       "columns=positional",
       "project(R,a,b)",
       "rename(project(R,a,b),T(c,d))",
       true,
       1,
       {},
       ""},
      {"right rows under other names", "", "project(R,a,b)", "rename(project(R,a,b),T(c,d))", false,
       0, Ok_fajta::attributumok,
       "your rows are right; the columns are named (c,d), (a,b) expected"},
      {"a column too many", "", "project(R,a)", "project(R,a,b)", false, 0, Ok_fajta::attributumok,
       "the attributes are (a,b), (a) expected"},
  };
  for (const Eset& e : esetek)
    ellenoriz(e);
}

TEST(Ertekeles, SetsAndBags) {
  // The two unions hold the same set of rows, but as bags they differ by one copy of 2,'y', which
  // R has twice and S once. So the same pair of answers passes by default and fails under
  // rows=bag. The cases on C check that 'a,b' stays one value when rows are compared and reported.
  const Eset esetek[] = {
      {"sets: duplicates and order do not count", "", "union(R,S)", "union(S,R)", true, 1, {}, ""},
      {"bags: duplicates count", "rows=bag", "union(R,S)", "union(S,R)", false, 0, Ok_fajta::sorok,
       "1 row missing, 0 rows extra\n  missing: 2,'y'"},
      {"bags: the same duplicates", "rows=bag", "R", "project(R,a,b)", true, 1, {}, ""},
      {"a last cell holding commas", "", "C", "project(C,k,v)", true, 1, {}, ""},
      {"a last cell holding commas, missing", "", "C", "select(C,NEQ(k,1))", false, 0,
       Ok_fajta::sorok, "missing: 1,'a,b'"},
  };
  for (const Eset& e : esetek)
    ellenoriz(e);
}

TEST(Ertekeles, RightOnTheShownDataWrongOnAHiddenSet) {
  // On the shown R both conditions pick just 1,'x'. On the hidden R, b = 'x' also picks 4,'x'
  // while a = 1 does not, so the answer is one row short, or one row over when the roles are
  // swapped. For partial credit, 2 points with a hidden weight of 0.25 leave 2 * 0.75 = 1.5 for
  // the shown data.
  const Eset esetek[] = {
      {"all or nothing", "", "select(R,EQ(b,'x'))", "select(R,EQ(a,1))", false, 0, Ok_fajta::sorok,
       "on hidden data set 1: 1 row missing, 0 rows extra\n  missing: 4,'x'",
       "fails on hidden data set 1: too few rows (look at b)"},
      {"partial credit", "points=2 hidden-weight=0.25", "select(R,EQ(b,'x'))", "select(R,EQ(a,1))",
       false, 1.5, Ok_fajta::sorok, "on hidden data set 1"},
      {"too many rows", "", "select(R,EQ(a,1))", "select(R,EQ(b,'x'))", false, 0, Ok_fajta::sorok,
       "extra: 4,'x'", "fails on hidden data set 1: too many rows"},
  };
  for (const Eset& e : esetek)
    ellenoriz(e);
}

TEST(Ertekeles, HiddenRowsNeverReachTheStudent) {
  const Feladatlap lap = lapot_olvas(lap_szovege("", "select(R,EQ(b,'x'))"));
  const Ertekelo ertekelo(lap, Korlatok{1000, 0});
  const Feladat_eredmeny r = ertekelo.ertekel(lap.feladatok[0], valaszt_olvas({"project(R,a)"}, 0));
  // The missing column fails on the shown data and again on the hidden set, which gives one reason
  // for each, the shown data first.
  ASSERT_EQ(r.okok.size(), 2u);
  EXPECT_EQ(r.okok[1].halmaz, 1u);
  // Compared whole, not by a part as in `ellenoriz`, so that a hidden row added to the text would
  // fail the test.
  EXPECT_EQ(r.okok[1].diaknak, "fails on hidden data set 1: wrong attributes (look at b)");
}

TEST(Ertekeles, OperatorsAndConditionsNotAllowed) {
  // In most of these cases the rows would be right, so the failure comes from the keyword alone.
  // Helper lines count as well as the answer line, and keywords are judged as the engine
  // understands them: projection is reported as project, and NOTEQ needs NOT to be allowed even
  // where NEQ is.
  const Eset esetek[] = {
      {"an operator in the answer line", "operators=select", "select(R,EQ(a,1))",
       "project(select(R,EQ(a,1)),a,b)", false, 0, Ok_fajta::tiltott,
       "line 101 (the answer line) applies project, which this task does not allow (allowed: "
       "select)"},
      {"an operator in a helper line", "operators=select,project", "project(R,a)",
       "product(R,S)\nproject(R,a)", false, 0, Ok_fajta::tiltott,
       "line 101 (a helper line) applies product"},
      {"a keyword as the engine reads it", "operators=select", "select(R,EQ(a,1))",
       "projection(select(R,EQ(a,1)),a,b)", false, 0, Ok_fajta::tiltott, "applies project"},
      {"a condition keyword", "conditions=EQ", "select(R,EQ(a,1))", "select(R,OR(EQ(a,1),EQ(a,1)))",
       false, 0, Ok_fajta::tiltott, "uses the condition OR"},
      {"NOTEQ is NOT and EQ", "conditions=EQ,NEQ", "select(R,NEQ(a,1))", "select(R,NOTEQ(a,1))",
       false, 0, Ok_fajta::tiltott, "uses the condition NOT"},
      // The condition is read from the line's tree, not from the result
      // name, where the literal's brackets would read back as ")OR(".
      {"a literal with brackets is no keyword",
       "conditions=EQ",
       "select(R,EQ(b,'a]OR[b'))",
       "select(R,EQ(b,'a]OR[b'))",
       true,
       1,
       {},
       ""},
      {"allowed ones pass",
       "operators=select conditions=NEQ,AND",
       "select(R,NEQ(a,1))",
       "select(R,AND(NEQ(a,1),NEQ(a,1)))",
       true,
       1,
       {},
       ""},
  };
  for (const Eset& e : esetek)
    ellenoriz(e);
}

TEST(Ertekeles, AnswersThatGiveNoTable) {
  // The expected message is UTF-8, so the accented letter is two bytes, and the literal is split
  // after them because the "b" that follows would be read as a hex digit. In the last case the
  // first line's rename makes S2, which the second line then uses; it passes against a reference
  // that nests the same steps in one line.
  const Eset esetek[] = {
      {"a message", "", "R", "select(X,EQ(a,1))", false, 0, Ok_fajta::uzenet,
       "the answer line gives the message: Nincs ilyen t\xC3\xA1"
       "bla: X",
       "on the shown data: the answer line gives the message"},
      {"no answer", "", "R", "", false, 0, Ok_fajta::nincs_valasz, "no answer"},
      {"typographic quotes", "", "select(R,EQ(b,'x'))", "select(R,EQ(b,\u2018x\u2019))", false, 0,
       Ok_fajta::sorok, "\nhint: line 101: typographic quote \u2018"},
      {"a table block in an answer", "", "R", "kivalasztasR(a,b)\n1,'x'\nkivalasztasR", false, 0,
       Ok_fajta::hibas_valasz, "line 102: a table block in an answer"},
      {"helper lines",
       "",
       "select(product(R,rename(project(S,a,b),S2(c,d))),EQ(a,c))",
       "rename(project(S,a,b),S2(c,d))\nselect(product(R,S2),EQ(a,c))",
       true,
       1,
       {},
       ""},
  };
  for (const Eset& e : esetek)
    ellenoriz(e);
}

TEST(Ertekeles, RunawayProductFailsWithoutItsRowsBeingRead) {
  // R has 3 rows with its duplicate and S has 2, so the product has 3 * 3 * 3 * 2 = 54 rows, just
  // over the limit of 50 passed to `ellenoriz`.
  ellenoriz({"a product past the limit", "", "R", "product(product(R,R),product(R,S))", false, 0,
             Ok_fajta::tul_nagy, "result too large: 54 rows, more than the limit of 50"},
            50);
  // The answer line R is right by itself; the oversized helper line before it is enough to fail
  // the task.
  ellenoriz({"a helper line past the limit", "", "R", "product(product(R,R),product(R,S))\nR",
             false, 0, Ok_fajta::tul_nagy, "result too large"},
            50);
}

// Two tasks with default options, worth one point each, so a full submission scores 2.
const std::string ket_feladat =
    adatok + "```relalg answer id=q1\nR\n```\n```relalg answer id=q2\nS\n```\n";

// Reads the sheet and builds the grader anew for each submission, so no test depends on what
// another one graded.
Beadas_eredmenye beadas(const std::string& szoveg) {
  const Feladatlap lap = lapot_olvas(ket_feladat);
  const Ertekelo e(lap, Korlatok{1000, 0});
  return beadast_ertekel(e, *beadast_olvas(lap, "f", szoveg));
}

TEST(Beadas, MissingExtraAndAnotherSheet) {
  // A task left out still gets its own result, with the reason `hianyzo_feladat`, so the list has
  // an entry for each task of the sheet.
  const Beadas_eredmenye hianyzo = beadas("```relalg answer id=q1\nR\n```\n");
  ASSERT_EQ(hianyzo.feladatok.size(), 2u);
  EXPECT_TRUE(hianyzo.feladatok[0].atment());
  EXPECT_EQ(hianyzo.feladatok[1].okok.at(0).fajta, Ok_fajta::hianyzo_feladat);
  EXPECT_EQ(hianyzo.pont(), 1);

  // The unknown id q9 costs nothing, and the answers are found by id, not by place: q2 comes
  // before q1 here.
  const Beadas_eredmenye extra = beadas(
      "```relalg answer id=q9\nR\n```\n```relalg answer id=q2\nS\n```\n```relalg answer "
      "id=q1\nR\n```\n");
  EXPECT_TRUE(extra.mind_atment());
  EXPECT_EQ(extra.pont(), 2);

  // The answer to q1 would be right, but the submission names version 0 of a sheet that is at
  // version 1, so it earns nothing and the reason says why.
  const Beadas_eredmenye masik =
      beadas("```relalg data sheet=t version=0\nR(a)\n1\n```\n```relalg answer id=q1\nR\n```\n");
  EXPECT_EQ(masik.uzenetek,
            (std::vector<std::string>{"you submitted t version 0, this is t version 1"}));
  EXPECT_EQ(masik.pont(), 0);
  EXPECT_EQ(masik.feladatok[0].okok.at(0).fajta, Ok_fajta::masik_lap);
}

TEST(Beadas, BadFilesAreResults) {
  // An empty file, bytes that are not valid UTF-8 and a block that is never closed. Each has to
  // come back as a graded result with a message and an entry for both tasks, not as an abort.
  for (const std::string& rossz : {std::string(), std::string("\xFF\xFE garbage"),
                                   std::string("```relalg answer id=q1\nR\n")}) {
    const Beadas_eredmenye r = beadas(rossz);
    EXPECT_EQ(r.feladatok.size(), 2u);
    EXPECT_FALSE(r.uzenetek.empty());
    EXPECT_FALSE(r.mind_atment());
  }
  EXPECT_TRUE(beadas("").olvashatatlan);
}

TEST(Beadas, ResultsCrossAProcessBoundaryIntact) {
  const Feladatlap lap =
      lapot_olvas(lap_szovege("points=2 hidden-weight=0.5", "select(R,EQ(b,'x'))"));
  const Ertekelo e(lap, Korlatok{1000, 0});
  const Feladat_eredmeny r = e.ertekel(lap.feladatok[0], valaszt_olvas({"select(R,EQ(a,1))"}, 0));
  // Two records back to back show that reading one stops exactly where the next begins.
  const std::string bajtok = sorosit(r) + sorosit(r);
  std::string_view be = bajtok;
  for (int i = 0; i < 2; ++i) {
    Feladat_eredmeny vissza;
    // `visszaolvas` moves `be` past the record it has read, which is why the same view serves both
    // rounds and must be empty after them.
    ASSERT_TRUE(visszaolvas(be, vissza));
    EXPECT_EQ(sorosit(vissza), sorosit(r));
    EXPECT_EQ(vissza.okok.at(0).hianyzo, r.okok.at(0).hianyzo);
  }
  EXPECT_TRUE(be.empty());
  // A record cut off after 20 bytes has to be refused, not returned half filled.
  std::string_view csonka = std::string_view(bajtok).substr(0, 20);
  Feladat_eredmeny semmi;
  EXPECT_FALSE(visszaolvas(csonka, semmi));
}

TEST(Kivonat, FollowsTheTasksOptions) {
  // The given expression serves as the task's reference answer, and the digest is taken of its
  // result on data set 0; hidden sets are numbered from 1.
  auto kivonat = [](const std::string& opciok, const std::string& valasz) {
    const Feladatlap lap = lapot_olvas(lap_szovege(opciok, valasz));
    const Ertekelo e(lap, Korlatok{1000, 0});
    return eredmeny_kivonata(lap, lap.feladatok[0], e.referencia(lap.feladatok[0], 0));
  };
  // The digest has to ignore what grading ignores: column order and, in the next line, row order
  // and duplicates. Otherwise a right answer would not match it.
  EXPECT_EQ(kivonat("", "project(R,a,b)"), kivonat("", "project(R,b,a)"));
  EXPECT_EQ(kivonat("", "union(R,S)"), kivonat("", "union(S,R)"));
  // Under rows=bag the extra copy of 2,'y' has to show in the digest, and under columns=positional
  // so does the order of the columns.
  EXPECT_NE(kivonat("rows=bag", "union(R,S)"), kivonat("rows=bag", "union(S,R)"));
  EXPECT_NE(kivonat("columns=positional", "project(R,a,b)"),
            kivonat("columns=positional", "project(R,b,a)"));
  EXPECT_NE(kivonat("", "R"), kivonat("", "S"));
  EXPECT_NE(kivonat("", "R"), kivonat("points=2", "R").substr(0, 0) + kivonat("rows=bag", "R"));
}

TEST(Kivonat, AStudentCopyGradesByItsDigests) {
  const std::string tanari = lap_szovege("", "select(R,EQ(b,'x'))");
  const Feladatlap lap = lapot_olvas(tanari);
  const Ertekelo e(lap, Korlatok{1000, 0});
  const auto peldany = diakpeldany(tanari, e);
  // The copy may come back as another alternative than the text, so this has to hold before the
  // `std::get` below.
  ASSERT_TRUE(std::holds_alternative<std::string>(peldany));
  const Feladatlap diak = lapot_olvas(std::get<std::string>(peldany));
  // The copy must carry neither the hidden sets nor the reference answers, which leaves the
  // digests as the only means to grade with.
  ASSERT_TRUE(diak.rejtettek.empty());
  ASSERT_TRUE(diak.feladatok.at(0).valasz.sorok.empty());
  const Ertekelo de(diak, Korlatok{1000, 0});
  // Right on the shown data (though not on the hidden set, which the copy lacks).
  EXPECT_TRUE(de.ertekel(diak.feladatok[0], valaszt_olvas({"select(R,EQ(a,1))"}, 0)).atment());
  // All of R has the rows 2,'y' beyond the expected 1,'x'. The digest can tell that the result
  // differs but not which rows do, and the teacher's text says so.
  const Feladat_eredmeny rossz = de.ertekel(diak.feladatok[0], valaszt_olvas({"R"}, 0));
  ASSERT_FALSE(rossz.atment());
  EXPECT_NE(rossz.okok[0].tanarnak.find("only its digest"), std::string::npos);
}

}  // namespace
