/*
 * Moves rows between record sets and the row structs. The three readers copy the current row of a
 * record set into a struct by column name. movement_values lays out a movement row as the
 * parameter list of kInsertMovementRow.
 */
#include "data/records.h"

#include "platform/database/record_set.h"

namespace korvelin {

// Must match the column order of kInsertMovementRow. id and datetime are left out so that the
// database fills them.
SqlValues movement_values(const StockMovementRecord& r) {
    return {r.feiliaomingcheng, r.xsdaishu, r.baozhuang, r.xszhongliang, r.ysdanjia,
            r.xsdanjia,         r.ysjine,   r.xsjine,    r.yonghu,       r.chuku,
            r.ruku,             r.kucun,    r.guanliyuan, r.beizhu};
}

// The braced list follows FertilizerRecord's member order, so reordering the struct would put
// values in the wrong members without any error.
FertilizerRecord read_fertilizer(const RecordSet& rs) {
    return {rs.field("id"),    rs.field("名称"), rs.field("类别"), rs.field("N1"),
            rs.field("P1"),    rs.field("K1"),   rs.field("N0"),   rs.field("Price"),
            rs.field("bzh"),   rs.field("kucun"), rs.field("zhengbzh")};
}

// All sixteen columns are read, including id and datetime, which movement_values never writes
// back.
StockMovementRecord read_movement(const RecordSet& rs) {
    StockMovementRecord r;
    r.id = rs.field("id");
    r.datetime = rs.field("datetime");
    r.feiliaomingcheng = rs.field("feiliaomingcheng");
    r.xsdaishu = rs.field("xsdaishu");
    r.baozhuang = rs.field("baozhuang");
    r.xszhongliang = rs.field("xszhongliang");
    r.ysdanjia = rs.field("ysdanjia");
    r.xsdanjia = rs.field("xsdanjia");
    r.ysjine = rs.field("ysjine");
    r.xsjine = rs.field("xsjine");
    r.yonghu = rs.field("yonghu");
    r.chuku = rs.field("chuku");
    r.ruku = rs.field("ruku");
    r.kucun = rs.field("kucun");
    r.guanliyuan = rs.field("guanliyuan");
    r.beizhu = rs.field("beizhu");
    return r;
}

// Column ID is upper case here, unlike the id of the other tables. The braces follow
// FarmerPlotRecord's member order.
FarmerPlotRecord read_farmer_plot(const RecordSet& rs) {
    return {rs.field("ID"),        rs.field("sfz"),        rs.field("xingming"),
            rs.field("riqi"),      rs.field("datetime"),   rs.field("dizhi"),
            rs.field("jianjiedan"), rs.field("suxiaoling"), rs.field("suxiaojia"),
            rs.field("dikuaibiaoming")};
}

}  // namespace korvelin
