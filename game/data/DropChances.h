// What a killed unit of one kind may leave, as chances in percent: the block enemy soldiers and
// bosses share (troops leave nothing and keep it at 0).
#pragma once

struct DropChances {
    int GAILV_JINTIAO = 0;
    int GAILV_MANTOU = 0;
    int GAILV_SKIN_WEIHU_SHANG = 0;
    int GAILV_SKIN_TEZHAN_SHANG = 0;
    int GAILV_SKIN_ZHANSHEN_XIA = 0;
    int GAILV_SUIPIAN_WANGYUANJING = 0;
    int GAILV_SUIPIAN_DUN = 0;
    int GAILV_SUIPIAN_BISHOU = 0;
    int GAILV_SUIPIAN_CHUI = 0;

    bool operator==(const DropChances&) const = default;
};
