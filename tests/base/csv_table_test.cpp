// The CSV tables the programs write, as the launcher and the study runner read them.
#include <gtest/gtest.h>

#include "base/csv_table.h"

namespace qorv::base {
namespace {

TEST(CsvTableTest, QuotedFieldsShortRowsAndNumbers) {
  const CsvTable table = ParseCsv({"mode,\"rate, kbit/s\",psnr", "", "\"a \"\"b\"\"\",64,27.5\r", "c"});
  ASSERT_EQ(table.header.size(), 3u);
  EXPECT_EQ(table.header[1], "rate, kbit/s");
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0][0], "a \"b\"");
  EXPECT_EQ(table.rows[0][2], "27.5");
  EXPECT_EQ(table.rows[1], (std::vector<std::string>{"c", "", ""}));
  EXPECT_EQ(table.Column("psnr"), 2u);
  EXPECT_FALSE(table.Column("ssim"));
  EXPECT_EQ(CsvNumber(" 27.5"), 27.5);
  EXPECT_FALSE(CsvNumber("nan"));
  EXPECT_FALSE(CsvNumber("27.5dB"));
}

}  // namespace
}  // namespace qorv::base
