// diagnozis.cpp — the kinds' texts in both languages, the recorder, and
// the two forms relalg-hints prints.
#include "diagnozis.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <variant>

#include "json.h"
#include "kodlap.h"
#include "muveletek.h"

namespace {

using F = Diagnozis_fajta;

// A kind's row: its identifier, and its texts in Hungarian and English
// (UTF-8), where {1}, {2} and {3} stand for its words.
struct Sor {
  // Doubles as the row's index: diagnozis_szovege picks rows by position, and sorok_rendben checks
  // that the two agree.
  F fajta;
  std::string_view azonosito, magyar, angol;
};

// Keeps only the identifier of each entry in RELALG_DIAGNOZISOK, which makes an array in the
// list's own order. It is undefined right after use, so the list can be expanded with other macros
// elsewhere.
#define RELALG_DIAGNOZIS_AZONOSITOJA(nev, azonosito) azonosito,
constexpr std::string_view azonositok[] = {RELALG_DIAGNOZISOK(RELALG_DIAGNOZIS_AZONOSITOJA)};
#undef RELALG_DIAGNOZIS_AZONOSITOJA

// Indexed by the kind's numeric value, so a new kind needs its row at the same position as in
// RELALG_DIAGNOZISOK. The placeholders may come in any order and may repeat, as the two languages
// arrange their sentences differently, but a number must mean the same word in both.
constexpr Sor sorok[] = {
    {F::utf8_szkript, "utf8-script",
     "A szkript UTF-8 kódolásúnak látszik (bájtsorrend-jel vagy UTF-8 ékezetes betű), a program "
     "viszont Windows-1250 kódolással olvas és ír: a kimenet UTF-8-ban ismétli a szkriptet, az "
     "üzeneteit viszont Windows-1250-ben írja. Mentsd a szkriptet Windows-1250 (ANSI) kódolással.",
     "The script looks like UTF-8 (a byte-order mark, or letters written in UTF-8), but the "
     "program reads and writes Windows-1250: the output echoes the script in UTF-8 and writes its "
     "messages in Windows-1250. Save the script as Windows-1250 (ANSI)."},
    {F::fejlec_nelkuli_sorok, "rows-without-header",
     "Ezeknek az adatsoroknak (a(z) {1}. sorig) nem maradt fejléce, így üres nevű táblát alkotnak, "
     "amelyre egy sor sem hivatkozhat. Egy tábla sorai álljanak együtt a fejlécük alatt, üres sor "
     "nélkül.",
     "These data rows (to line {1}) got no header: no line was left to be one, so they form a "
     "table with an empty name that no line can name. Keep a table's rows together under its "
     "header, with no empty line between them."},
    {F::tavoli_fejlec, "header-far-from-rows",
     "Ezek az adatsorok a(z) {1}. sort ({2}) kapták fejlécül, pedig az nem közvetlenül fölöttük "
     "áll: "
     "a fejléc a legutóbbi sor, amely még nem volt fejléc, és a fölöttük álló üres sor lezárta az "
     "előző táblát. Ha az előző táblához tartoznak, töröld az üres sort; ha a(z) {1}. sor kérdés "
     "volt, az sosem fut le.",
     "These data rows took line {1} ({2}) as their header, though it does not stand right above "
     "them: a header is the latest line that has not been one yet, and the empty line above them "
     "ended the table before. If they belong to that table, remove the empty line; if line {1} "
     "was a query, it never runs."},
    {F::fejlecet_nyelo_sor, "row-swallows-header",
     "Ez a sor adatsor lett (számjeggyel vagy aposztróffal kezdődik), és a(z) {1}. sor fölötti "
     "sorok azt a sort ({2}) kapták fejlécül, így az kifejezésként sosem fut le. Ha ez a sor "
     "megjegyzés vagy cím, ne kezdd számjeggyel vagy aposztróffal; ha a(z) {1}. sor adatsor, írd "
     "úgy (előjel és szóköz nélküli szám, vagy aposztrófok közti szöveg); minden táblát zárj le "
     "üres sorral.",
     "This line was read as a data row (it starts with a digit or an apostrophe), and the rows "
     "above line {1} took that line ({2}) as their header, so it never runs as an expression. If "
     "this line is a comment or a title, do not start it with a digit or an apostrophe; if line "
     "{1} is a data row, write it as one (a number without sign or blank, or a text between "
     "apostrophes); end every table with an empty line."},
    {F::sorok_kozti_fejlec, "header-inside-rows",
     "Ez a sor nem adatsor (az számjeggyel vagy aposztróffal kezdődik), ezért a körülötte álló "
     "sorok fejléce lett, a(z) {1}. sortól a(z) {2}. sorig. Ha adatsornak szántad, írd előjel és "
     "szóköz "
     "nélküli számmal vagy aposztrófok közti szöveggel; ha új tábla fejléce, zárd le üres sorral "
     "a fölötte álló táblát.",
     "This line is no data row (a data row starts with a digit or an apostrophe), so it became "
     "the header of the rows around it, lines {1} to {2}. If it is meant as a row, write a number "
     "without sign or blank, or a text between apostrophes; if it starts a new table, end the "
     "table above with an empty line."},
    {F::sor_a_blokkban, "line-inside-rows",
     "Ez a sor egy tábla sorai között áll (a(z) {1}. sortól, üres sor nélkül), de nem adatsor "
     "(az számjeggyel vagy aposztróffal kezdődik), és nem is a tábla fejléce (az a(z) {2}. sor "
     "lett), így kifejezésként fut le. Ha adatsornak szántad, a szöveges cellákat tedd "
     "aposztrófok közé, a számokat írd előjel és szóköz nélkül; ha kérdés, tegyél elé üres "
     "sort.",
     "This line stands among a table's rows (from line {1}, with no empty line between), but it "
     "is no data row (a data row starts with a digit or an apostrophe), nor the table's header "
     "(that is line {2}), so it runs as an expression. If it is meant as a row, put its text "
     "cells between apostrophes and write numbers without sign or blank; if it is a query, put "
     "an empty line before it."},
    {F::kulcsszo_eleju_tablanev, "keyword-prefix-name",
     "Ez a sor a(z) „{1}” tábla fejléce lett, de a neve úgy kezdődik, mint a(z) {2} kulcsszó: "
     "egy sor sem hivatkozhat rá, és ha kérdésnek szántad, nem fut le. Adj más nevet a táblának, "
     "és a kérdés és a tábla sorai közé tegyél üres sort.",
     "This line became the header of the table \"{1}\", but its name starts like the keyword {2}: "
     "no line can name the table, and if it was meant as a query, it never runs. Give the table "
     "another name, and put an empty line between a query and a table's rows."},
    {F::ismetelt_tabla, "duplicate-table",
     "Már van „{1}” nevű tábla (a(z) {2}. sorban): minden hivatkozás azt találja, ezt sosem. Adj "
     "más "
     "nevet ennek a táblának.",
     "There is a table named \"{1}\" already (line {2}): every lookup finds that one, never this "
     "one. Give this table another name."},
    {F::keves_cella, "row-too-few-cells",
     "Ebben a sorban {1} cella van, a fejléc {2} attribútumot nevez meg: a hiányzók üres cellaként "
     "olvasódnak. Minden sorba attribútumonként egy cellát írj.",
     "This row has {1} cells where its header names {2} attributes: the missing ones read as "
     "empty cells. Give every row one cell per attribute."},
    {F::sok_cella, "row-too-many-cells",
     "Ebben a sorban {1} cella van, a fejléc {2} attribútumot nevez meg: a fölösleg az utolsó "
     "cellában marad, vesszőstül. Minden sorba attribútumonként egy cellát írj.",
     "This row has {1} cells where its header names {2} attributes: the surplus stays in the last "
     "cell, commas and all. Give every row one cell per attribute."},
    {F::szokoz_a_cellaban, "blank-in-cell",
     "A vessző utáni szóköz a cellához tartozik, a kifejezésekből viszont minden szóköz kimarad, "
     "így egy literál sem egyezhet ezzel az értékkel. Írd a sort szóköz nélkül.",
     "The blank after the comma belongs to the cell, but every blank is dropped from expressions, "
     "so no literal can match this value. Write the row without the blank."},
    {F::kulcsszo_eleje, "keyword-prefix",
     "A(z) „{1}” szöveget a program {2} kulcsszóként olvasta: a kulcsszót az első négy betűjéről "
     "ismeri fel, és utána a teljes hosszát átlépi, bármi áll ott. Írd a kulcsszót pontosan, "
     "nyitó zárójellel, és ne kezdj nevet kulcsszó első négy betűjével (unio, minu, prod, proj, "
     "sele, rena).",
     "The text \"{1}\" was read as the keyword {2}: a keyword is known by its first four letters, "
     "and then its whole length is skipped, whatever stands there. Spell the keyword exactly, "
     "with its \"(\", and never start a name with a keyword's first four letters (unio, minu, "
     "prod, proj, sele, rena)."},
    {F::ismeretlen_kulcsszo, "unknown-keyword",
     "A(z) „{1}” nem kulcsszó, így ebben a sorban nincs művelet, és a sor eredménye semmilyen "
     "táblát nem nevez meg. Erre gondoltál: {2}? A kulcsszavak kisbetűsek: union, minus, product, "
     "project, select, rename.",
     "\"{1}\" is no keyword, so this line holds no operator, and its result names no table. Did "
     "you mean {2}? The keywords are in lower case: union, minus, product, project, select, "
     "rename."},
    {F::sorok_nelkuli_fejlec, "header-without-rows",
     "Ez a sor fejlécnek látszik, de nem kapott adatsort (nem követte adatsor, vagy az alatta "
     "állók egy későbbi fejléchez kerültek), ezért kifejezés maradt, és semmilyen táblát nem nevez "
     "meg. Adj a táblának legalább egy sort közvetlenül alatta, és zárd le üres sorral.",
     "This line looks like a header, but it got no data rows (none came after it, or those below "
     "it went to a later header), so it stayed an expression line, and names no table. Give the "
     "table at least one row right below it, and end it with an empty line."},
    {F::kisbetus_tabla, "unknown-table-case",
     "Nincs „{1}” nevű tábla, de van „{2}”: a nevekben a kis- és nagybetű különbözik. Írd a nevet "
     "pontosan úgy, ahogy a fejlécben áll.",
     "There is no table named \"{1}\", but there is \"{2}\": names tell lower case from upper "
     "case. Write the name exactly as its header does."},
    {F::atnevezett_tabla, "renamed-table",
     "Nincs már „{1}” nevű tábla: a(z) {3}. sor átnevezése helyben „{2}” névre nevezte át. Egy "
     "másolatot nevezz át: rename(project(…),Uj(…)).",
     "There is no table named \"{1}\" any more: the rename in line {3} renamed it to \"{2}\" in "
     "place. Rename a copy instead: rename(project(…),New(…))."},
    {F::vesszo_a_nevben, "comma-in-name",
     "Az operandus az első vesszőnél véget ér: a(z) „{1}” a(z) „{2}” név eleje, amelyet operandus "
     "nem írhat le. Írd ki újra a kifejezést, vagy nevezd át az eredményt.",
     "An operand ends at its first comma: \"{1}\" is the start of the name \"{2}\", which no "
     "operand can write. Write the expression out again, or rename the result."},
    {F::szoveg_a_vege_utan, "text-after-end",
     "A kifejezés itt véget ért, a sor többi része („{1}”) kimarad. Töröld a fölösleges szöveget, "
     "és nézd meg a zárójeleket.",
     "The expression ended here, and the rest of the line (\"{1}\") is ignored. Remove the extra "
     "text, and check the parentheses."},
    {F::lezaratlan_kifejezes, "unclosed-expression",
     "A sor véget ért, mielőtt egy művelet lezárult volna, ezért az eredmény „Hibás kifejezés”. "
     "Zárj be minden zárójelet, és nézd meg, nem kezdődik-e egy név kulcsszó négy betűjével.",
     "The line ended before an operator was closed, so its result is \"Hibás kifejezés\" "
     "(malformed expression). Close every parenthesis, and check that no name starts with a "
     "keyword's four letters."},
    {F::ismeretlen_attributum, "unknown-attribute",
     "A(z) „{1}” se nem attribútum ({2}), se nem literál, ezért a sor utolsó cellája ({3}) áll a "
     "helyén. Írd az attribútum nevét pontosan; a szöveges literált tedd aposztrófok közé.",
     "\"{1}\" is neither an attribute ({2}) nor a literal, so the row's last cell ({3}) stands in "
     "its place. Spell the attribute exactly; put a text literal between apostrophes."},
    {F::tobbertelmu_attributum, "ambiguous-attribute",
     "A(z) „{1}” nevet {2} oszlop viseli, és mindig az elsőt jelenti. Nevezd át az egyik "
     "operandus másolatát a szorzat előtt: rename(project(…),T2(…)).",
     "The name \"{1}\" is borne by {2} columns, and always means the first. Rename a copy of one "
     "operand before the product: rename(project(…),T2(…))."},
    {F::kisbetus_feltetel, "lowercase-condition-keyword",
     "A feltétel kulcsszavai nagybetűsek: „{1}” helyett {2}. Így a feltétel hibás (Hibás "
     "feltétel).",
     "Condition keywords are in capitals: {2}, not \"{1}\". As written, the condition is "
     "malformed (Hibás feltétel)."},
    {F::lezaratlan_idezojel, "unclosed-quote",
     "A(z) {1} literálnak nincs záró aposztrófja: a következő vesszőig vagy zárójelig tart, így "
     "semmivel sem egyezik. Zárd le: 'szöveg'.",
     "The literal {1} has no closing apostrophe: it runs to the next comma or parenthesis, so it "
     "matches nothing. Close it: 'text'."},
    {F::szamok_szovegkent, "numbers-compared-as-text",
     "A(z) {1} bájtonként, szövegként hasonlít: {2} és {3} másképp áll sorba, mint számként. "
     "Különböző hosszú számok nem számként hasonlítanak; egészítsd ki őket vezető nullákkal azonos "
     "hosszúra.",
     "{1} compares values as text, byte by byte: {2} and {3} sort otherwise than as numbers. "
     "Numbers of different lengths do not compare as numbers; pad them with leading zeros to one "
     "length."},
    {F::idezett_szam, "quoted-number-order",
     "A(z) {1} literál aposztróffal kezdődik, az pedig minden számjegy előtt áll a sorrendben: "
     "számjeggyel kezdődő érték sosem kisebb nála. A számot aposztróf nélkül írd.",
     "The literal {1} starts with an apostrophe, which sorts before every digit: no value that "
     "starts with a digit is less than it. Write the number without apostrophes."},
    {F::foglalt_nevre_atnevezes, "rename-hides-table",
     "Már van „{1}” nevű tábla: az átnevezés után ketten viselik a nevet, és minden hivatkozás a "
     "korábban készültet találja, a másik elérhetetlen. Nevezd át új névre.",
     "There is a table named \"{1}\" already: after this rename two tables bear the name, every "
     "lookup finds the one made first, and the other cannot be reached. Rename to a new name."},
    {F::foglalt_eredmenynev, "result-name-taken",
     "Az eredmény neve, „{1}”, a szkript egy táblájáé: az a tábla lett az eredmény, és semmi sem "
     "számolódott ki. Adj más nevet a táblának.",
     "The result's name \"{1}\" is the name of a table of the script: that table is the result, "
     "and nothing was computed. Give the table another name."},
    {F::oszlopszam, "column-count",
     "Az operandusoknak {1} és {2} attribútuma van: az eredmény az elsőét kapja, a sorok üres vagy "
     "fölös cellákat kapnak. Azonos attribútumú táblákat hasonlíts össze.",
     "The operands have {1} and {2} attributes: the result takes the first one's, and rows get "
     "empty or surplus cells. Compare tables with the same attributes."},
    {F::atnevezes_oszlopszam, "rename-column-count",
     "Az átnevezés {1} nevet ad {2} oszlopnak: a nevek elfogyása után minden további név a lista "
     "maradéka, a fölös vesszők pedig az utolsó névben maradnak. Minden oszlopnak pontosan egy "
     "nevet adj.",
     "The rename gives {1} names to {2} columns: once the names run out each further one is the "
     "rest of the list, and surplus commas stay in the last name. Give every column exactly one "
     "name."},
};

// Compares the table with the list in number, order and identifiers. The lengths come first,
// because the loop indexes both arrays with one counter. It does not look at the texts, so a wrong
// placeholder or an empty translation passes.
constexpr bool sorok_rendben() {
  if (std::size(sorok) != std::size(azonositok)) return false;
  for (std::size_t i = 0; i < std::size(sorok); ++i)
    if (static_cast<std::size_t>(sorok[i].fajta) != i || sorok[i].azonosito != azonositok[i])
      return false;
  return true;
}
// Evaluated at compile time: a kind added without its row, or a row out of place, stops the build,
// where otherwise a diagnostic would print the text of another kind.
static_assert(sorok_rendben(), "one row per kind, in the order of RELALG_DIAGNOZISOK");

// The words in a text in the wanted encoding.
std::string szo(std::string_view s, bool utf8, bool szkript_utf8) {
  // A word is converted only when UTF-8 is wanted and the script was not UTF-8 already; converting
  // the latter again would garble its accented letters. In every other case its bytes go through
  // unchanged, even when the wanted encoding is not UTF-8.
  return utf8 && !szkript_utf8 ? utf8_ba(s) : std::string(s);
}

std::string kodolva(std::string_view utf8_szoveg, bool utf8) {
  if (utf8) return std::string(utf8_szoveg);
  auto cp1250 = utf8_bol_1250(utf8_szoveg);
  // std::get throws if the conversion gave the variant's other alternative. A letter outside
  // Windows-1250 in one of the table's texts would therefore show up as an exception when that
  // diagnostic is printed, not at compile time.
  return std::get<std::string>(std::move(cp1250));  // the texts above hold no other letter
}

// Folds the ASCII letters only and does not depend on the locale. Accented letters keep their
// case, in either encoding, which is enough for comparing with keywords.
char kisbetu(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edit distance between two words, where inserting, deleting or replacing a byte costs one and a
// difference in ASCII case costs nothing. "selct" is 1 away from "select", and "SELECT" is 0 away.
// Only two rows of the usual table are kept, since each row depends on the one before it alone.
std::size_t tavolsag(std::string_view a, std::string_view b) {
  std::vector<std::size_t> elozo(b.size() + 1), most(b.size() + 1);
  // Row zero: reaching the first j bytes of b from an empty word takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j)
    elozo[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Column zero: turning the first i bytes of a into an empty word takes i deletions.
    most[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j)
      most[j] = std::min(
          {elozo[j] + 1, most[j - 1] + 1, elozo[j - 1] + (kisbetu(a[i - 1]) != kisbetu(b[j - 1]))});
    // The finished row becomes the previous one, and the old row's storage is reused, since the
    // next round overwrites all of it. This is also why the answer is read from elozo after the
    // loop; with an empty a it is still row zero and gives the length of b.
    std::swap(elozo, most);
  }
  return elozo[b.size()];
}

}  // namespace

std::string_view diagnozis_azonosito(Diagnozis_fajta fajta) {
  return azonositok[static_cast<std::size_t>(fajta)];
}

// Only appends, without looking for order or repetition, so callers may record the same finding as
// often as they meet it. Sorting and removing duplicates is left to mind.
void Diagnozisok::felvesz(Diagnozis_fajta fajta, std::size_t sor, std::size_t oszlop,
                          std::vector<std::string> szavak) {
  diagnozisok_.push_back({fajta, sor, oszlop, std::move(szavak)});
}

// Works on a copy, so the recorder can be read at any time and go on recording. Each call sorts
// again, so a caller that needs the list more than once does better to keep the result.
std::vector<Diagnozis> Diagnozisok::mind() const {
  std::vector<Diagnozis> ki = diagnozisok_;
  // Order by line, then column, then kind in the order of the enumeration, then words. The tuple
  // holds references into the diagnostic, so it costs no copies but must not outlive it.
  auto kulcs = [](const Diagnozis& d) { return std::tie(d.sor, d.oszlop, d.fajta, d.szavak); };
  std::stable_sort(ki.begin(), ki.end(),
                   [&](const Diagnozis& a, const Diagnozis& b) { return kulcs(a) < kulcs(b); });
  // std::unique removes only neighbours, so it relies on the sort above having brought equal
  // entries together. Two diagnostics at the same place and of the same kind both stay if their
  // words differ.
  ki.erase(
      std::unique(ki.begin(), ki.end(),
                  [&](const Diagnozis& a, const Diagnozis& b) { return kulcs(a) == kulcs(b); }),
      ki.end());
  return ki;
}

// Starts a new expression line: all state that belongs to one line is replaced here, while the
// diagnostics gathered so far stay. It has to run before itt, oszlop or operandus_helye are used
// for the line, or they would answer from the previous one.
void Diagnozisok::kifejezes_sor(std::size_t sorszam, std::string_view sor) {
  sorszam_ = sorszam;
  oszlopok_.clear();
  // Expressions are processed without their blanks, so this maps a position in the stripped text
  // to the column, counted from 1, in the line as written. For "a, b" the list is 1, 2, 4, and
  // position 2, the b, is found in column 4.
  for (std::size_t i = 0; i < sor.size(); ++i)
    if (sor[i] != ' ') oszlopok_.push_back(i + 1);
  // One more entry for the end of the line, so that something missing there, such as a closing
  // parenthesis, has a column too: 5 for "a, b". It also keeps the list from being empty for a
  // blank line.
  oszlopok_.push_back(sor.size() + 1);
  // Positions and operands of the previous line would point to the wrong columns in this one.
  muveletek_.clear();
  alkalmazott_ = 0;
  operandusok_.clear();
  volt_kulcsszo = false;
}

std::size_t Diagnozisok::oszlop(std::size_t hely) const {
  // Positions past the end are drawn back to the last entry, the column just after the line. The
  // subtraction needs a list that is not empty, which kifejezes_sor ensures.
  return oszlopok_[std::min(hely, oszlopok_.size() - 1)];
}

// Takes a position in the line without blanks and records the column in the original, using the
// line number last given to kifejezes_sor. For a place on some other line, call felvesz directly
// with its line and column.
void Diagnozisok::itt(Diagnozis_fajta fajta, std::size_t hely, std::vector<std::string> szavak) {
  felvesz(fajta, sorszam_, oszlop(hely), std::move(szavak));
}

// Looks the operand up by its exact text. If it was not noted for this line, the answer is
// alkalmazott_, so the caller gets a usable position in either case.
std::size_t Diagnozisok::operandus_helye(std::string_view szoveg) const {
  auto it = operandusok_.find(szoveg);
  return it == operandusok_.end() ? alkalmazott_ : it->second;
}

// Fills the kind's template with the diagnostic's words in a single pass. What is inserted is not
// scanned again, so a word that itself holds "{2}" appears as it stands.
std::string diagnozis_szovege(const Diagnozis& d, Nyelv nyelv, bool utf8, bool szkript_utf8) {
  const Sor& sor = sorok[static_cast<std::size_t>(d.fajta)];
  // The template is converted before the words go in, because the two may start in different
  // encodings: the table is UTF-8, while the words follow the script. The placeholders are plain
  // ASCII and stay the same bytes in both encodings.
  const std::string minta = kodolva(nyelv == Nyelv::magyar ? sor.magyar : sor.angol, utf8);
  std::string ki;
  for (std::size_t i = 0; i < minta.size(); ++i) {
    // A placeholder is exactly three bytes: a brace, a digit from 1 to 3, a brace. Anything else,
    // a lone brace included, is copied as text. The length is tested before the later bytes are
    // read.
    const bool helyorzo = minta[i] == '{' && i + 2 < minta.size() && minta[i + 2] == '}' &&
                          minta[i + 1] >= '1' && minta[i + 1] <= '3';
    if (!helyorzo) {
      ki += minta[i];
      continue;
    }
    const auto n = static_cast<std::size_t>(minta[i + 1] - '1');
    // A placeholder without a matching word vanishes from the text, so a kind recorded with too
    // few words gives a sentence with a gap, not a read past the end of the list.
    if (n < d.szavak.size()) ki += szo(d.szavak[n], utf8, szkript_utf8);
    // Skips the digit and the closing brace; the loop's own step passes the opening one.
    i += 2;
  }
  return ki;
}

// One line per diagnostic in the form file:line:column: identifier: text, as compilers print them,
// so that editors can jump to the place. The text is always asked for in UTF-8, whatever the
// script's encoding, and with no diagnostics the result is empty.
std::string diagnozisok_sorokban(const Diagnozisok& d, std::string_view fajlnev, Nyelv nyelv) {
  std::string ki;
  for (const Diagnozis& diag : d.mind()) {
    ((ki += fajlnev) += ':') += std::to_string(diag.sor);
    (ki += ':') += std::to_string(diag.oszlop);
    ((ki += ": ") += diagnozis_azonosito(diag.fajta)) += ": ";
    (ki += diagnozis_szovege(diag, nyelv, true, d.utf8)) += '\n';
  }
  return ki;
}

// Gives an array with one object per diagnostic, in the order of mind. With none it is still a
// valid document, "[]" and a line feed.
std::string diagnozisok_jsonban(const Diagnozisok& d, Nyelv nyelv) {
  std::string ki = "[";
  for (const Diagnozis& diag : d.mind()) {
    // Anything longer than the opening bracket means an object has been written already, so the
    // separator goes before every object but the first and no comma is left at the end.
    if (ki.size() > 1) ki += ",\n ";
    ((ki += "{\"line\":") += std::to_string(diag.sor)) += ",\"column\":";
    (ki += std::to_string(diag.oszlop)) += ",\"kind\":";
    json_szoveg(ki, diagnozis_azonosito(diag.fajta));
    ki += ",\"text\":";
    // Asked for in UTF-8, the encoding JSON is exchanged in. The words come from the script and
    // may hold quotes or backslashes, so the text goes through json_szoveg and is not appended
    // directly.
    json_szoveg(ki, diagnozis_szovege(diag, nyelv, true, d.utf8));
    ki += '}';
  }
  return ki += "]\n";
}

Kozeli_kulcsszo legkozelebbi_kulcsszo(std::string_view szo) {
  // Starts from the largest possible distance, so the first keyword examined replaces it. If there
  // were no keywords, the caller would get an empty word with that distance.
  Kozeli_kulcsszo legjobb{{}, std::string_view::npos};
  for (const Muvelet& m : muveletek())
    if (const std::size_t t = tavolsag(szo, m.kulcsszo); t < legjobb.tavolsag)
      legjobb = {m.kulcsszo, t};
  return legjobb;
}

bool betukre_egyenlo(std::string_view a, std::string_view b) {
  // The lengths must be compared first: this form of std::equal takes its length from a alone and
  // would read past the end of a shorter b. As in kisbetu, only ASCII letters match across case,
  // so "Union" equals "UNION" but accented capitals differ from their small forms.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return kisbetu(x) == kisbetu(y);
         });
}
