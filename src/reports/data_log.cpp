/*
 * Builds the text of a data log from a result book. The sections appear in a fixed order:
 * timestamp, counters, min/max/average statistics, per-bin counts and percentages, then every
 * stored row. ItemHeads builds the item column heads once and feeds both the statistics head and
 * the data head, so the two sections line up. Every value is taken as the book's already formatted
 * text, and SaveDataLog passes the finished bytes to AtomicSave and returns its result.
 */
#include "reports/data_log.h"

#include "common/atomic_save.h"
#include "common/printf.h"
#include "common/text_file.h"

namespace led {
namespace {

// The item heads, each followed by the separator: the same in the statistics and data heads.
std::string ItemHeads(const ResultBook& book) {
    std::string heads;
    for (const DisplayColumn& column : book.ItemColumns()) {
        heads += column.head;
        // Each head, including the last, is followed by the separator, so the fixed heads appended
        // after it need no separator of their own.
        heads += ",    ";
    }
    return heads;
}

std::string StatisticLine(const ResultBook& book, StatisticRow row) {
    std::string line = kStatisticRowLabels[static_cast<int>(row)];
    line += ",   ";
    for (int column = 0; column < static_cast<int>(book.ItemColumns().size()); ++column) {
        line += book.StatisticCell(row, column);
        line += ",        ";
    }
    return line;
}

std::string DataLine(const ResultBook& book, int row) {
    std::string line;
    // Cells come straight from StoredCell, and each line ends with a trailing separator.
    for (int column = 0; column < book.ListColumnCount(); ++column) {
        line += book.StoredCell(row, column);
        line += ",    ";
    }
    return line;
}

}  // namespace

std::string DataLogBytes(const ResultBook& book, const std::tm& now) {
    GbkTextBuilder log;
    // Fields are not zero-padded, so 9:05 is written as "9:5". tm_year counts from 1900 and tm_mon
    // from 0.
    log.Line(Printf("%d-%d-%d, %d:%d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                    now.tm_min));
    log.Line("测试灯总数,   合格数,   不合格数,   合格率");
    log.Line(Printf("   %s,       %s,     %s,     %s", book.TotalText().c_str(),
                    book.GoodText().c_str(), book.FailedText().c_str(), book.YieldText().c_str()));
    log.Line("");
    log.Line("统计测试结果");
    const std::string heads = ItemHeads(book);
    log.Line("         ," + heads);
    // Statistic rows are always written in the order minimum, maximum, average.
    for (StatisticRow row : {StatisticRow::Minimum, StatisticRow::Maximum, StatisticRow::Average})
        log.Line(StatisticLine(book, row));
    log.Line("");
    log.Line("BIN统计");
    log.Line("BIN,    NUM,   PERCENTAGE");
    for (int bin = 0; bin < book.BinCount(); ++bin) {
        // "%%" writes a literal percent sign after the percentage text.
        log.Line(Printf(" %d,    %s,       %s%%", bin, book.BinCountText(bin).c_str(),
                        book.BinPercentText(bin).c_str()));
    }
    log.Line("");
    log.Line("测试数据如下");
    log.Line("Num,    " + heads + "BIN,     NAME");
    for (int row = 0; row < book.StoredRowCount(); ++row)
        log.Line(DataLine(book, row));
    return log.Bytes();
}

int SaveDataLog(const std::filesystem::path& path, const ResultBook& book, const std::tm& now) {
    return AtomicSave(path, DataLogBytes(book, now));
}

}  // namespace led
