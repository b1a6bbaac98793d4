// SPDX-License-Identifier: GPL-3.0-or-later
// Document file types: the four declared types, and which files the dialogs' and drops' filters let pass.
#include "engine/core/filetypes.h"

#include <gtest/gtest.h>

namespace {

// Holds the document type registry and the two filter functions built on it to fixed results. The
// first tests build the set with buildFileTypes and compare its contents and addresses. The later
// ones pass paths and type names, joined by semicolons, to fileMatchesFilter and nameFiltersFor,
// and compare the overloads that take a type with those that take its name.
const char* const recordFilter = "application/text;application/ssg";

TEST(FileTypes, SetHoldsTheFourTypesInOrder)
{
    buildFileTypes();
    const auto& set = DocumentFileTypes();
    ASSERT_EQ(set.size(), 4u);
    // Addresses are compared, so the set must point at the very objects the accessors return, and
    // a copy with equal fields would fail.
    EXPECT_EQ(set[0], &ApplicationTextType());
    EXPECT_EQ(set[1], &BinaryType());
    EXPECT_EQ(set[2], &ApplicationSsgType());
    EXPECT_EQ(set[3], &ApplicationRsdType());

    struct Row {
        const char* name;
        const char* extension;
        const char* typeCode;
    };
    // Neither extension nor type code identifies a type: three rows share .ssg and two share BINA,
    // so the name tells them apart.
    const Row rows[] = {
        {"application/text", ".ssg", "SSGS"},
        {"Binary", ".ssg", "BINA"},
        {"application/ssg", ".ssg", "SSGS"},
        {"application/rsd", ".rsd", "BINA"},
    };
    for (size_t i = 0; i < 4; ++i) {
        const FileType& t = *set[i];
        EXPECT_EQ(t.name, rows[i].name);
        EXPECT_EQ(t.extensions, QStringList{rows[i].extension});
        EXPECT_EQ(t.typeCode, rows[i].typeCode);
        EXPECT_EQ(t.creatorCode, "TAVR");
        EXPECT_TRUE(t.mimeType.isEmpty());
        EXPECT_TRUE(t.conformsTo.isEmpty());
        EXPECT_TRUE(t.imported);
    }
}

TEST(FileTypes, BuildingAgainKeepsTheSameObjects)
{
    // Taken before the builds, so a build that replaced the object or appended to the set shows as
    // another address or a size above 4.
    const FileType* rsd = &ApplicationRsdType();
    buildFileTypes();
    buildFileTypes();
    EXPECT_EQ(DocumentFileTypes().size(), 4u);
    EXPECT_EQ(&ApplicationRsdType(), rsd);
    EXPECT_EQ(&ApplicationTextType(), &ApplicationTextType());
}

TEST(FileTypes, FiltersPassFilesByExtension)
{
    struct Case {
        const char* path;
        const char* filter;
        bool passes;
    };
    // recordFilter splits into two names that both stand for .ssg, so ABC.ssg passes and lib.rsd
    // does not. An empty filter or an unknown name passes nothing, while spaces around a name and
    // its letter case do not matter.
    const Case cases[] = {
        {"/home/u/ABC.ssg", recordFilter, true},
        {"/home/u/ABC.ssg", "application/ssg", true},
        {"/home/u/ABC.ssg", "application/text", true},
        {"/home/u/ABC.ssg", "application/rsd", false},
        {"/home/u/lib.rsd", "application/rsd", true},
        {"/home/u/lib.rsd", recordFilter, false},
        {"/home/u/lib.rsd", "application/ssg", false},
        {"/home/u/notes.txt", recordFilter, false},
        {"/home/u/notes.txt", "application/rsd", false},
        {"/home/u/ABC.SSG", recordFilter, true},           // letter case of the extension ignored
        {"/home/u/Lib.Rsd", "application/rsd", true},
        {"/home/u/ABC.ssg.bak", recordFilter, false},
        {"/home/u/ABCssg", recordFilter, false},
        {"/home/u/folder.ssg/ABC.txt", recordFilter, false}, // only the file's own name counts
        {"", recordFilter, false},
        {"/home/u/ABC.ssg", "", false},
        {"/home/u/ABC.ssg", "application/unknown", false},
        {"/home/u/ABC.ssg", " application/ssg ", true},
        {"/home/u/ABC.ssg", "APPLICATION/SSG", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileMatchesFilter(c.path, c.filter), c.passes) << c.path << " / " << c.filter;
}

TEST(FileTypes, TypeAsFilterSelectsWhatItsNameSelects)
{
    for (const char* path : {"a.rsd", "a.ssg", "a.RSD", "a.txt", "rsd"})
        EXPECT_EQ(fileMatchesFilter(path, ApplicationRsdType()), fileMatchesFilter(path, "application/rsd")) << path;
    EXPECT_EQ(nameFiltersFor(ApplicationRsdType()), nameFiltersFor("application/rsd"));
}

TEST(FileTypes, DialogEntriesNameEachExtensionOnce)
{
    // Both types of the filter have .ssg, so they merge into one dialog entry.
    EXPECT_EQ(nameFiltersFor(recordFilter), QStringList{"SSG record (*.ssg)"});
    EXPECT_EQ(nameFiltersFor("application/ssg"), QStringList{"SSG record (*.ssg)"});
    EXPECT_EQ(nameFiltersFor("application/rsd"), QStringList{"KVR library (*.rsd)"});
    // Different extensions stay separate, in the order of the filter.
    EXPECT_EQ(nameFiltersFor("application/ssg;application/rsd"),
              (QStringList{"SSG record (*.ssg)", "KVR library (*.rsd)"}));
    EXPECT_TRUE(nameFiltersFor("nothing/known").isEmpty());
}

} // namespace
