// A temporary working directory for tests of the data file, with helpers to
// put bytes into files and read them back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "datafile/datafile.h"

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quorvel-datafile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        SetLocation("0", "0", "0");
    }
    void TearDown() override
    {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
    }

    static void Put(const std::string &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Slurp(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void SetLocation(const char *city, const char *x, const char *y)
    {
        std::strncpy(CityText, city, sizeof CityText - 1);
        std::strncpy(LongitudeText, x, sizeof LongitudeText - 1);
        std::strncpy(LatitudeText, y, sizeof LatitudeText - 1);
    }
    // The names of the files in the working directory, to see that a failed
    // save leaves no temporary file behind.
    std::string Listing() const
    {
        std::string names;
        for (const auto &entry : std::filesystem::directory_iterator(dir_))
            names += entry.path().filename().string() + " ";
        return names;
    }

    std::filesystem::path dir_, home_;
};

// UTF-8 bytes in a std::string (narrow literals are GBK in tests).
inline std::string U8(const char8_t *text) { return reinterpret_cast<const char *>(text); }
