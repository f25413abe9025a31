/*
 * Checks how the model tables of the three surfaces are named, found, parsed, looked up and
 * cached, and how broken files are reported. Model holds one surface's model as parallel lists of
 * text values, one per line of each file, and Write turns them into files in a temporary app
 * folder through Join, which varies the separators between values. Each test writes a model, often
 * damages a file, and then calls LoadModelTables or ModelCache. The checks go through the
 * accessors, which take a category first and an item second. The hurdle surface writes only four
 * files, and its Soha file answers for all three targets.
 */
#include "engine/model_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using engine::ModelFile;
using engine::ModelScope;
using engine::Surface;
using engine::Target;

// Values joined the ways the files may separate them: commas, line ends, both, blank lines.
std::string Join(const std::vector<std::string>& values, bool quoted) {
    // Separators are picked by the value's index modulo 5, so every file mixes all five forms. For
    // the values a, b, c the text is a, CRLF, b, comma CRLF, c, CRLF.
    static const char* const kSeparators[] = {",", "\r\n", ",\r\n", " , ", "\r\n\r\n"};
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += kSeparators[i % 5];
        // Only labels are quoted, so their trailing blanks stay part of the value between the
        // quotes.
        out += quoted ? "\"" + values[i] + "\"" : values[i];
    }
    // Every file ends in a line end; the line-end test removes it or puts a comma before it to
    // show both still read the same.
    return out + "\r\n";
}

// A model of 34 categories: item 1 two, item 2 three, item 3 none, item 4 three, items 5 to 30 one.
struct Model {
    // Each list is flattened item by item in category order, so its 34 entries line up with the
    // totals. Item 1 takes entries 0 and 1, item 2 entries 2 to 4, and item 4 entries 5 to 7.
    std::vector<std::string> totals, labels, agari, pace, soha, counts;

    Model() {
        // Per-item category counts for items 1 to 4. They sum with the 26 ones added below to the
        // 34 entries of every other list.
        totals = {"2", "3", "0", "3"};
        for (int k = 5; k <= 30; ++k) totals.push_back("1");
        // Item 2 repeats a label so the first match can be tested, and item 4 differs only in
        // trailing blanks so lookups can be shown to be exact.
        labels = {"201905   ", "201906   ",                      // item 1
                  "84         ", "6417K      ", "84         ",   // item 2: a label twice
                  "56", "56  ", "56  "};                         // item 4: blanks make labels differ
        // The number forms the loader must accept: a leading point, an exponent in either sign,
        // and blanks around a value.
        agari = {"58.5", "59.25", "-.5", "1.234568E-02", "0.75", " 7 ", "-1.5E-01", "20.5"};
        pace = {"60", "61", "2", "3", "4", "5", "6", "7"};
        soha = {"-60", "-61", "-2", "-3", "-4", "-5", "-6", "-7"};
        counts = {"1200", "0", "31", "32", "33", "41", "42", "43"};
        // Items 5 to 30 get values made from k, so a check such as Pace(1, 5) == 105 can be traced
        // back to its item.
        for (int k = 5; k <= 30; ++k) {
            const std::string n = std::to_string(k);
            labels.push_back("I" + n);
            agari.push_back(n + ".125");
            pace.push_back(std::to_string(100 + k));
            soha.push_back(std::to_string(-100 - k));
            counts.push_back(std::to_string(1000 + k));
        }
    }

    // The folder argument lets the letter-case test write under another spelling of the folder
    // name.
    void Write(const testsupport::TempAppFolder& dir, Surface s, const std::string& folder = "OPTION1N") const {
        auto put = [&](ModelFile f, const std::vector<std::string>& v, bool quoted) {
            dir.Write(folder + "/" + engine::ModelFileName(s, f), Join(v, quoted));
        };
        put(ModelFile::TotalData, totals, false);
        put(ModelFile::ItemCategory, labels, true);
        put(ModelFile::ItemCategoryCount, counts, false);
        put(ModelFile::SohaWeightData, soha, false);
        // The hurdle surface gets no Agari or Pace files, since its Soha file serves every target.
        if (s != Surface::Shog) {
            put(ModelFile::AgariWeightData, agari, false);
            put(ModelFile::PaceWeightData, pace, false);
        }
    }
};

TEST(ModelTables, FileNames) {
    // The expected names carry the prefix only on the total and weight files, not on the label and
    // count files.
    EXPECT_EQ(engine::ModelFileName(Surface::Siba, ModelFile::TotalData), "QA1SibaTotalData201901N2025.dat");
    EXPECT_EQ(engine::ModelFileName(Surface::Dirt, ModelFile::ItemCategory), "DirtItemCategory201901N2025.dat");
    EXPECT_EQ(engine::ModelFileName(Surface::Shog, ModelFile::ItemCategoryCount),
              "ShogItemCategoryCount201901N2025.dat");
    EXPECT_EQ(engine::ModelFileName(Surface::Dirt, ModelFile::PaceWeightData), "QA1DirtPaceWeightData201901N2025.dat");
    // Turf has six files and hurdles four, matching what Write produces for each.
    EXPECT_EQ(engine::ModelFilesOf(Surface::Siba).size(), 6u);
    EXPECT_EQ(engine::ModelFilesOf(Surface::Shog).size(), 4u);
    // On hurdles even the Agari target reads the Soha file.
    EXPECT_EQ(engine::WeightFile(Surface::Shog, Target::Agari), ModelFile::SohaWeightData);
    EXPECT_EQ(engine::WeightFile(Surface::Dirt, Target::Pace), ModelFile::PaceWeightData);
}

TEST(ModelTables, SurfaceByTrackCode) {
    // The boundaries checked are 10 to 22 for turf, 23 to 29 for dirt and 50 to 59 for hurdles.
    EXPECT_EQ(engine::SurfaceOfTrack("10"), Surface::Siba);
    EXPECT_EQ(engine::SurfaceOfTrack("22"), Surface::Siba);
    EXPECT_EQ(engine::SurfaceOfTrack("23"), Surface::Dirt);
    EXPECT_EQ(engine::SurfaceOfTrack("29"), Surface::Dirt);
    EXPECT_EQ(engine::SurfaceOfTrack("50"), Surface::Shog);
    EXPECT_EQ(engine::SurfaceOfTrack("59"), Surface::Shog);
    // Codes just outside those ranges, blanks and the empty string give no surface.
    for (const char* none : {"09", "30", "35", "49", "60", "  ", "", "01"}) EXPECT_FALSE(engine::SurfaceOfTrack(none)) << none;
}

TEST(ModelTables, ReadsEveryFileInItemOrder) {
    testsupport::TempAppFolder dir;
    Model().Write(dir, Surface::Siba);
    const auto t = engine::LoadModelTables(Surface::Siba, ModelScope::Weights);

    EXPECT_EQ(t.TotalData(1), 2);
    EXPECT_EQ(t.TotalData(3), 0);
    EXPECT_EQ(t.TotalData(30), 1);
    // Label(2, 1) is item 1's second label; Label(2, 4) is entry 6, the first of item 4's two "56
    // " labels.
    EXPECT_EQ(t.Label(2, 1), "201906   ");
    EXPECT_EQ(t.Label(2, 4), "56  ");
    EXPECT_EQ(t.Label(1, 30), "I30");
    // Weights as written, including the number forms of the files.
    EXPECT_EQ(t.Agari(1, 1), 58.5f);
    // Agari(1, 2) is entry 2 ("-.5"), and Agari(2, 2) is entry 3, the exponent form.
    EXPECT_EQ(t.Agari(1, 2), -0.5f);
    EXPECT_EQ(t.Agari(2, 2), 1.234568E-02f);
    // Entry 5 is " 7 " and entry 6 is "-1.5E-01", showing that blanks and a negative exponent both
    // read.
    EXPECT_EQ(t.Agari(1, 4), 7.0f);
    EXPECT_EQ(t.Agari(2, 4), -0.15f);
    EXPECT_EQ(t.Pace(3, 4), 7.0f);
    EXPECT_EQ(t.Soha(3, 2), -4.0f);
    EXPECT_EQ(t.Agari(1, 30), 30.125f);
    EXPECT_EQ(t.Pace(1, 5), 105.0f);
    // Item 17 has one category, so its Soha value is -100 - 17.
    EXPECT_EQ(t.Soha(1, 17), -117.0f);
    EXPECT_EQ(t.Count(1, 1), 1200);
    EXPECT_EQ(t.Count(2, 1), 0);
    EXPECT_EQ(t.Count(3, 4), 43);
    // Count(1, 29) is 1000 + 29, from the generated items.
    EXPECT_EQ(t.Count(1, 29), 1029);
    // Category 0 and categories beyond an item's count weigh 0, up to the 6000 of the full tables.
    for (Target target : {Target::Agari, Target::Pace, Target::Soha}) {
        // Category 0 weighs 0 rather than throwing.
        EXPECT_EQ(t.Weight(target, 0, 1), 0.0f);
        EXPECT_EQ(t.Weight(target, 3, 1), 0.0f);
        EXPECT_EQ(t.Weight(target, 1, 3), 0.0f);
        // 6000 is still a valid category index even though item 30 has only one category.
        EXPECT_EQ(t.Weight(target, 6000, 30), 0.0f);
        // Item 0 weighs 0 as well.
        EXPECT_EQ(t.Weight(target, 2, 0), 0.0f);
    }
    EXPECT_EQ(t.Count(0, 1), 0);
    EXPECT_EQ(t.Count(4, 4), 0);
    EXPECT_EQ(t.Label(0, 1), "");
    EXPECT_EQ(t.Label(3, 1), "");
    // Categories outside 0 to 6000 throw, as do items beyond 30 for labels and totals.
    EXPECT_THROW(t.Weight(Target::Agari, 6001, 1), std::out_of_range);
    EXPECT_THROW(t.Weight(Target::Agari, -1, 1), std::out_of_range);
    EXPECT_THROW(t.Label(1, 31), std::out_of_range);
    EXPECT_THROW(t.TotalData(31), std::out_of_range);
}

TEST(ModelTables, LabelLookupIsExactAndTheFirstOfEqualLabelsWins) {
    testsupport::TempAppFolder dir;
    Model().Write(dir, Surface::Dirt);
    const auto t = engine::LoadModelTables(Surface::Dirt, ModelScope::Labels);

    // The index is 1-based, and 0 means no category matched.
    EXPECT_EQ(t.FindCategoryIndex(1, "201906   "), 2);
    EXPECT_EQ(t.FindCategoryIndex(1, "201906"), 0);     // without its blanks
    // Lookups compare every byte, so "56" finds category 1, "56  " finds category 2, and "56 "
    // finds nothing.
    EXPECT_EQ(t.FindCategoryIndex(4, "56  "), 2);       // categories 2 and 3 hold it: the first
    EXPECT_EQ(t.FindCategoryIndex(4, "56"), 1);
    EXPECT_EQ(t.FindCategoryIndex(4, "56 "), 0);
    EXPECT_EQ(t.FindCategoryIndex(2, "84         "), 1);  // categories 1 and 3
    EXPECT_EQ(t.FindCategoryIndex(3, "   "), 0);          // an item without categories
    EXPECT_EQ(t.FindCategoryIndex(3, ""), 0);
    // Item 2 alone tries an unknown draw again as course "6", on the first five characters.
    EXPECT_EQ(t.FindCategoryIndex(2, "5417K      "), 2);
    // "6417 " differs from "6417K" in its fifth character, so the second try finds nothing.
    EXPECT_EQ(t.FindCategoryIndex(2, "5417       "), 0);  // "6417 " is not "6417K"
    EXPECT_EQ(t.FindCategoryIndex(2, "7310       "), 0);
    // FindCategory does only the exact comparison, so the same label gives 0 there.
    EXPECT_EQ(t.FindCategory(2, "5417K      "), 0);
    EXPECT_EQ(t.FindCategoryByFirstFive(2, "6417K"), 2);
    // The weights of a labels load are all 0.
    EXPECT_EQ(t.Agari(1, 1), 0.0f);
    EXPECT_EQ(t.Count(1, 1), 0);
}

TEST(ModelTables, HurdleModelWeighsEveryTargetWithItsSohaFile) {
    testsupport::TempAppFolder dir;
    Model m;
    m.Write(dir, Surface::Shog);
    // Stray files of the names the hurdle model does not have are not read.
    dir.Write("OPTION1N/" + engine::ModelFileName(Surface::Shog, ModelFile::AgariWeightData), Join(m.pace, false));
    const auto t = engine::LoadModelTables(Surface::Shog, ModelScope::Weights);
    for (int k = 1; k <= 30; ++k)
        for (int j = 0; j <= t.TotalData(k) + 1; ++j) {
            EXPECT_EQ(t.Agari(j, k), t.Soha(j, k)) << j << " " << k;
            EXPECT_EQ(t.Pace(j, k), t.Soha(j, k)) << j << " " << k;
        }
    // Agari(2, 1) is Soha entry 1, "-61"; Pace(1, 30) is -100 - 30.
    EXPECT_EQ(t.Agari(2, 1), -61.0f);
    EXPECT_EQ(t.Pace(1, 30), -130.0f);
    EXPECT_EQ(t.Count(1, 1), 1200);
}

TEST(ModelTables, FileNamesInAnotherLetterCase) {
    testsupport::TempAppFolder dir;
    Model m;
    // Writes under "Option1n", and the loop below lowercases every file name, so the load must
    // find the files whatever their letter case.
    m.Write(dir, Surface::Siba, "Option1n");
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Option1n")) {
        std::string lower = entry.path().filename().string();
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::filesystem::rename(entry.path(), entry.path().parent_path() / lower);
    }
    const auto t = engine::LoadModelTables(Surface::Siba, ModelScope::Weights);
    EXPECT_EQ(t.Agari(2, 1), 59.25f);
    // Category 3 of item 2 is the repeated "84" label, read from the lowercased file.
    EXPECT_EQ(t.Label(3, 2), "84         ");
}

// Every way a file can fail names that file.
TEST(ModelTables, BrokenFilesFailNamingTheFile) {
    struct Case {
        const char* what;
        ModelFile file;
        std::function<void(Model&)> breakIt;
    };
    // A duplicated line keeps every value valid but shifts the count by one, so the loader has to
    // detect it from the totals alone.
    const Case cases[] = {
        {"29 category counts", ModelFile::TotalData, [](Model& m) { m.totals.pop_back(); }},
        {"a count above 6000", ModelFile::TotalData, [](Model& m) { m.totals[29] = "6001"; }},
        {"a negative count", ModelFile::TotalData, [](Model& m) { m.totals[5] = "-1"; }},
        {"a count that is not a number", ModelFile::TotalData, [](Model& m) { m.totals[0] = "2x"; }},
        {"one label short", ModelFile::ItemCategory, [](Model& m) { m.labels.pop_back(); }},
        {"one Agari weight short", ModelFile::AgariWeightData, [](Model& m) { m.agari.pop_back(); }},
        {"one Pace weight short", ModelFile::PaceWeightData, [](Model& m) { m.pace.pop_back(); }},
        {"one Soha weight short", ModelFile::SohaWeightData, [](Model& m) { m.soha.pop_back(); }},
        {"a weight that is not a number", ModelFile::PaceWeightData, [](Model& m) { m.pace[3] = "abc"; }},
        {"a weight too large for single precision", ModelFile::SohaWeightData, [](Model& m) { m.soha[0] = "1E+40"; }},
        {"one training count short", ModelFile::ItemCategoryCount, [](Model& m) { m.counts.pop_back(); }},
        {"an empty file", ModelFile::ItemCategoryCount, [](Model& m) { m.counts.clear(); }},
        // A line duplicated would move every later value one category on.
        {"31 category counts", ModelFile::TotalData, [](Model& m) { m.totals.push_back("1"); }},
        {"a label line duplicated", ModelFile::ItemCategory,
         [](Model& m) { m.labels.insert(m.labels.begin() + 3, m.labels[3]); }},
        {"an Agari weight duplicated", ModelFile::AgariWeightData,
         [](Model& m) { m.agari.insert(m.agari.begin() + 1, m.agari[1]); }},
        {"a Pace weight duplicated", ModelFile::PaceWeightData, [](Model& m) { m.pace.push_back(m.pace.back()); }},
        {"a Soha weight duplicated", ModelFile::SohaWeightData, [](Model& m) { m.soha.insert(m.soha.begin(), "-60"); }},
        {"a training count duplicated", ModelFile::ItemCategoryCount,
         [](Model& m) { m.counts.insert(m.counts.begin() + 5, m.counts[5]); }},
    };
    // Each case starts from a fresh folder and a whole model, so only its one damage is present.
    for (const auto& c : cases) {
        testsupport::TempAppFolder dir;
        Model m;
        c.breakIt(m);
        m.Write(dir, Surface::Dirt);
        // Join of an empty list still writes a line end, so the file is rewritten as truly empty.
        if (m.counts.empty()) dir.Write("OPTION1N/" + engine::ModelFileName(Surface::Dirt, ModelFile::ItemCategoryCount), "");
        try {
            engine::LoadModelTables(Surface::Dirt, ModelScope::Weights);
            // Reaching here means the damaged model loaded, which counts as a failure of this
            // case.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ModelFileError& e) {
            // The message must contain the damaged file's full name.
            EXPECT_NE(std::string(e.what()).find(engine::ModelFileName(Surface::Dirt, c.file)), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// Bytes damaged where the values of a file meet: a file whose line ends or quotes were damaged
// fails naming the file, though its count of values still fits.
TEST(ModelTables, DamagedLineEndsAndQuotesFailNamingTheFile) {
    struct Case {
        const char* what;
        ModelFile file;
        // Only the first occurrence of from is replaced, so each case damages a single place.
        std::string from, to;  // the first `from` of the file becomes `to`
        const char* reason;
    };
    // The message must also carry one of these reasons, not only the file name.
    const std::string lineEnd = "ends in a CR without its LF";
    const std::string unreadable = "holds a value it cannot read";
    const Case cases[] = {
        // The label after it would read as ~"84         ", quotes and all, and match no run.
        {"an LF after a CR became another byte", ModelFile::ItemCategory, "\r\n", "\r~", lineEnd.c_str()},
        {"an LF lost between labels", ModelFile::ItemCategory, "\r\n", "\r", lineEnd.c_str()},
        {"an LF lost after a comma", ModelFile::ItemCategory, ",\r\n", ",\r", lineEnd.c_str()},
        {"an LF lost between weights", ModelFile::PaceWeightData, "\r\n", "\r", lineEnd.c_str()},
        {"a label's opening quote lost", ModelFile::ItemCategory, "\"I5\"", "I5\"", unreadable.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempAppFolder dir;
        Model().Write(dir, Surface::Siba);
        const std::string name = "OPTION1N/" + engine::ModelFileName(Surface::Siba, c.file);
        std::string content = dir.Read(name);
        const std::size_t at = content.find(c.from);
        // Stops the case if the pattern is absent, since the file would otherwise load undamaged.
        ASSERT_NE(at, std::string::npos);
        dir.Write(name, content.replace(at, c.from.size(), c.to));
        try {
            engine::LoadModelTables(Surface::Siba, ModelScope::Weights);
            ADD_FAILURE() << "loaded";
        } catch (const engine::ModelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(engine::ModelFileName(Surface::Siba, c.file)), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Line ends an editor may leave, a last value without its line end and a comma at a line end
// are no damage: the tables read the same.
TEST(ModelTables, LineEndsThatAreNoDamageReadTheSame) {
    testsupport::TempAppFolder dir;
    Model().Write(dir, Surface::Dirt);
    // The undamaged load is the baseline that every rewritten file is compared against.
    const auto sound = engine::LoadModelTables(Surface::Dirt, ModelScope::Weights);
    const auto rewrite = [&](ModelFile file, const std::function<std::string(std::string)>& change) {
        const std::string name = "OPTION1N/" + engine::ModelFileName(Surface::Dirt, file);
        dir.Write(name, change(dir.Read(name)));
    };
    rewrite(ModelFile::ItemCategory, [](std::string s) {  // lone LFs
        // Erasing one byte at each CRLF removes its CR, turning every line end into a lone LF.
        // Each pass searches from the start, and the loop stops when none are left.
        for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 1);
        return s;
    });
    // Drops the final CRLF, so the last value has no line end.
    rewrite(ModelFile::AgariWeightData, [](std::string s) { return s.substr(0, s.size() - 2); });  // no end
    // Puts a comma before the final line end.
    rewrite(ModelFile::PaceWeightData, [](std::string s) { return s.insert(s.size() - 2, ","); });
    const auto read = engine::LoadModelTables(Surface::Dirt, ModelScope::Weights);
    for (int k = 1; k <= 30; ++k) {
        // A hard assert, because a differing count would send the inner loop past the baseline's
        // categories.
        ASSERT_EQ(read.TotalData(k), sound.TotalData(k)) << k;
        for (int j = 1; j <= read.TotalData(k); ++j) {
            EXPECT_EQ(read.Label(j, k), sound.Label(j, k)) << j << " " << k;
            EXPECT_EQ(read.Agari(j, k), sound.Agari(j, k)) << j << " " << k;
            EXPECT_EQ(read.Pace(j, k), sound.Pace(j, k)) << j << " " << k;
        }
    }
}

TEST(ModelTables, MissingFilesFailOnlyTheScopeThatReadsThem) {
    testsupport::TempAppFolder dir;
    Model().Write(dir, Surface::Siba);
    std::filesystem::remove(dir / ("OPTION1N/" + engine::ModelFileName(Surface::Siba, ModelFile::PaceWeightData)));
    // The Labels scope loads without the Pace file, so that file is read only for weights.
    EXPECT_EQ(engine::LoadModelTables(Surface::Siba, ModelScope::Labels).TotalData(2), 3);
    try {
        engine::LoadModelTables(Surface::Siba, ModelScope::Weights);
        ADD_FAILURE() << "loaded without its Pace file";
    } catch (const engine::ModelFileError& e) {
        EXPECT_NE(std::string(e.what()).find("QA1SibaPaceWeightData201901N2025.dat"), std::string::npos) << e.what();
    }
    // The failed load does not create the missing file.
    EXPECT_FALSE(dir.Exists("OPTION1N/" + engine::ModelFileName(Surface::Siba, ModelFile::PaceWeightData)));
    // No dirt model was written, so even a labels load fails.
    EXPECT_THROW(engine::LoadModelTables(Surface::Dirt, ModelScope::Labels), engine::ModelFileError);
}

TEST(ModelTables, CacheReadsEachSurfaceOnce) {
    testsupport::TempAppFolder dir;
    Model().Write(dir, Surface::Siba);
    engine::ModelCache cache;
    // A failed load throws from the cache too.
    EXPECT_THROW(cache.Labels(Surface::Dirt), engine::ModelFileError);
    const engine::ModelTables& labels = cache.Labels(Surface::Siba);
    const engine::ModelTables& weights = cache.Weights(Surface::Siba);
    EXPECT_EQ(weights.Agari(1, 1), 58.5f);
    // Once the weights are loaded, a labels request returns the same tables.
    EXPECT_EQ(&cache.Labels(Surface::Siba), &weights);  // the fuller tables serve labels too
    // The reference taken before the weights load must still be valid afterwards.
    EXPECT_EQ(labels.TotalData(1), 2);                   // and the earlier reference still holds
    std::filesystem::remove_all(dir / "OPTION1N");
    // With the folder deleted, the weights are still served from the cache.
    EXPECT_EQ(&cache.Weights(Surface::Siba), &weights);  // not read again
    cache.Clear();
    // After Clear the next request reads the files again, and they are gone.
    EXPECT_THROW(cache.Weights(Surface::Siba), engine::ModelFileError);
}

}  // namespace
