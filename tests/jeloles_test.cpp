// Formulas of expression lines, written from the lines' recorded trees, and
// results as LaTeX and Markdown tables: every operator and connective,
// nesting that needs brackets and nesting that needs none, names and cells
// with the characters LaTeX and Markdown treat specially, and lines that are
// no well-formed expression.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "jeloles.h"
#include "kiszedes.h"

namespace {

constexpr const char* tablak =
    "R(a,b)\n'x',1\n'y',2\n\n"
    "S(a,b)\n'x',1\n\n"
    "T_1(c)\n'%&'\n\n"
    "U(d,e)\n'|`*',' a b '\n\n";

struct Eset {
  const char* sor;
  std::optional<std::string> keplet;
};

const std::vector<Eset> esetek = {
    {"R", "\\mathrm{R}"},
    {"union(R,S)", "\\mathrm{R} \\cup \\mathrm{S}"},
    {"minus(R,S)", "\\mathrm{R} - \\mathrm{S}"},
    {"product(R,T_1)", "\\mathrm{R} \\times \\text{T\\_1}"},
    {"project(R,b,a)", "\\pi_{\\mathrm{b},\\mathrm{a}}(\\mathrm{R})"},
    {"select(R,EQ(a,'x'))", "\\sigma_{\\mathrm{a} = \\text{'x'}}(\\mathrm{R})"},
    // Left-associative ∪ and −: brackets on the right only.
    {"union(minus(R,S),S)", "\\mathrm{R} - \\mathrm{S} \\cup \\mathrm{S}"},
    {"minus(R,union(S,R))", "\\mathrm{R} - (\\mathrm{S} \\cup \\mathrm{R})"},
    {"minus(R,minus(S,R))", "\\mathrm{R} - (\\mathrm{S} - \\mathrm{R})"},
    // × binds tighter than ∪ and −, and associates either way.
    {"product(union(R,S),T_1)", "(\\mathrm{R} \\cup \\mathrm{S}) \\times \\text{T\\_1}"},
    {"union(product(R,T_1),product(S,T_1))",
     "\\mathrm{R} \\times \\text{T\\_1} \\cup \\mathrm{S} \\times \\text{T\\_1}"},
    {"product(R,product(S,T_1))", "\\mathrm{R} \\times \\mathrm{S} \\times \\text{T\\_1}"},
    // The unary operators bind tightest: their operand is bracketed as the
    // notation writes it, and nothing else.
    {"project(select(union(R,S),LT(b,2)),a)",
     "\\pi_{\\mathrm{a}}(\\sigma_{\\mathrm{b} < \\mathrm{2}}(\\mathrm{R} \\cup \\mathrm{S}))"},
    {"select(R,NEQ(a,'x'))", "\\sigma_{\\mathrm{a} \\neq \\text{'x'}}(\\mathrm{R})"},
    {"select(R,NOTEQ(a,'x'))", "\\sigma_{\\lnot (\\mathrm{a} = \\text{'x'})}(\\mathrm{R})"},
    {"select(R,NOT(NOT(GT(b,1))))",
     "\\sigma_{\\lnot \\lnot (\\mathrm{b} > \\mathrm{1})}(\\mathrm{R})"},
    {"select(R,AND(OR(EQ(a,'x'),LTE(b,2)),NOT(GTE(b,1))))",
     "\\sigma_{(\\mathrm{a} = \\text{'x'} \\lor \\mathrm{b} \\leq \\mathrm{2}) \\land "
     "\\lnot (\\mathrm{b} \\geq \\mathrm{1})}(\\mathrm{R})"},
    {"select(R,OR(AND(EQ(a,'x'),GT(b,1)),AND(LT(b,0),EQ(a,b))))",
     "\\sigma_{\\mathrm{a} = \\text{'x'} \\land \\mathrm{b} > \\mathrm{1} \\lor \\mathrm{b} < "
     "\\mathrm{0} \\land \\mathrm{a} = \\mathrm{b}}(\\mathrm{R})"},
    {"select(T_1,EQ(c,'%&'))", "\\sigma_{\\mathrm{c} = \\text{'\\%\\&'}}(\\text{T\\_1})"},
    {"select(U,EQ(d,'{$#~^\\}'))",
     "\\sigma_{\\mathrm{d} = \\text{'\\{\\$\\#\\textasciitilde{}\\textasciicircum{}"
     "\\textbackslash{}\\}'}}(\\mathrm{U})"},
    // An operator whose operand names no table still has its formula.
    {"union(R,Nincs)", "\\mathrm{R} \\cup \\mathrm{Nincs}"},
    // Lines that are no well-formed expression.
    {"select(R,EQ(a))", std::nullopt},
    {"select(R,AND(EQ(a,'x')))", std::nullopt},
    {"union(R,S", std::nullopt},
    {"Nincsilyen", std::nullopt},
    {"rename(S,Q(c,d))", "\\rho_{\\mathrm{Q}(\\mathrm{c},\\mathrm{d})}(\\mathrm{S})"},
};

TEST(Jeloles, EveryLineHasItsFormula) {
  std::string szkript = tablak;
  for (const Eset& e : esetek)
    (szkript += e.sor) += '\n';
  const std::vector<Sor_jelolese> sorok = jelolesek(szkript, 50);
  ASSERT_EQ(sorok.size(), esetek.size());
  for (std::size_t i = 0; i < esetek.size(); ++i) {
    SCOPED_TRACE(esetek[i].sor);
    EXPECT_EQ(sorok[i].sor, esetek[i].sor);
    EXPECT_EQ(sorok[i].keplet, esetek[i].keplet);
  }
}

TEST(Jeloles, DeepLineIsWrittenWithoutRecursion) {
  constexpr int melyseg = 100000;
  std::string sor;
  for (int i = 0; i < melyseg; ++i)
    sor += "select(";
  sor += "R";
  for (int i = 0; i < melyseg; ++i)
    sor += ",NOT(EQ(a,b)))";
  const std::vector<Sor_jelolese> sorok = jelolesek(std::string(tablak) + sor + "\n", 1);
  ASSERT_EQ(sorok.size(), 1u);
  ASSERT_TRUE(sorok[0].keplet);
  EXPECT_EQ(sorok[0].keplet->substr(0, 30), "\\sigma_{\\lnot (\\mathrm{a} = \\m");
}

TEST(Jeloles, CellsAreTheOutputsAndEscaped) {
  const std::vector<Sor_jelolese> sorok =
      jelolesek(std::string(tablak) + "U\nproject(R,a)\nNincs\n", 1);
  ASSERT_EQ(sorok.size(), 3u);
  ASSERT_TRUE(sorok[0].eredmeny.tabla);
  const Tablakep& u = *sorok[0].eredmeny.tabla;
  EXPECT_EQ(u.sorok, (std::vector<std::vector<std::string>>{{"'|`*'", "' a b '"}}));
  EXPECT_EQ(markdown_tabla(u),
            "Table `U`:\n\n| d | e |\n| --- | --- |\n| '\\|\\`\\*' | ' a b ' |\n");
  EXPECT_EQ(latex_tabla(u),
            "\\begin{table}\n\\centering\n\\caption{U}\n\\begin{tabular}{ll}\n\\toprule\n"
            "d & e \\\\\n\\midrule\n"
            "\\textquotesingle{}|\\textasciigrave{}*\\textquotesingle{} & "
            "\\textquotesingle{} a b \\textquotesingle{} \\\\\n\\bottomrule\n\\end{tabular}\n"
            "\\end{table}\n");
  // One row shown of two, and the line that counts the other.
  const Tablakep& r = *sorok[1].eredmeny.tabla;
  EXPECT_EQ(r.sorok.size(), 1u);
  EXPECT_EQ(r.tobbi, 1u);
  EXPECT_NE(markdown_tabla(r).find("\nand 1 more row\n"), std::string::npos);
  EXPECT_FALSE(sorok[2].eredmeny.tabla);
  EXPECT_EQ(sorok[2].eredmeny.uzenet, "Nincs ilyen tábla: Nincs");
}

TEST(Kiszedes, SpecialCharactersAndLigatures) {
  EXPECT_EQ(latex_szoveg("a_b&c%d#e$f{g}h~i^j\\k"),
            "a\\_b\\&c\\%d\\#e\\$f\\{g\\}h\\textasciitilde{}i\\textasciicircum{}j"
            "\\textbackslash{}k");
  EXPECT_EQ(latex_szoveg("''--<<>>,,``!`x"), "'{}'-{}-<{}<>{}>,{},`{}`!{}`x");
  EXPECT_EQ(markdown_szoveg(" a|b`c*d_e[f]g<h>i~j&k$l\\m "),
            "&#32;a\\|b\\`c\\*d\\_e\\[f\\]g\\<h\\>i\\~j\\&k\\$l\\\\m&#32;");
  EXPECT_EQ(markdown_kod("a``b"), "```a``b```");
  EXPECT_EQ(markdown_kod("`a"), "`` `a ``");
}

}  // namespace
