#pragma once

#include <string_view>

struct ResultCode {
    int code;
    std::string_view text; // matched byte for byte, CR and LF included
};

// The router's result texts, tried in this order: longer texts first, bare line ends last.
class ResultCodeTable {
public:
    static constexpr int count = 30;
    // Stands for a run of bytes that matches no row.
    static constexpr int kUnknownText = 30;
    static constexpr ResultCode rows[count] = {
        {0, "\r\nCV7-1UBRI\r"},
        {1, "\r\nOK\r\n"},
        {2, "\r\nCONNECT\r\n\r"},
        {3, "\r\nCONNECT 300\r\n\r"},
        {4, "\r\nCONNECT 1200\r\n\r"},
        {5, "\r\nCONNECT 2400\r\n\r"},
        {6, "\r\nCONNECT 4800\r\n\r"},
        {7, "\r\nCONNECT 7200\r\n\r"},
        {8, "\r\nCONNECT 9600\r\n\r"},
        {9, "\r\nCONNECT 12000\r\n\r"},
        {10, "\r\nCONNECT 14400\r\n\r"},
        {11, "\r\nCONNECT 19200\r\n\r"},
        {12, "\r\nCONNECT 38400\r\n\r"},
        {13, "\r\nCONNECT 48000\r\n\r"},
        {14, "\r\nCONNECT 56000\r\n\r"},
        {15, "\r\nCONNECT 57600\r\n\r"},
        {16, "\r\nCONNECT 64000\r\n\r"},
        {17, "\r\nCONNECT 115200\r\n\r"},
        {18, "\r\nCONNECT 230400\r\n\r"},
        {19, "\r\nCARRIER 56000\r\n\r"},
        {20, "\r\nCARRIER 64000\r\n\r"},
        {21, "\r\nPROTOCOL:ISDN\r\n\r"},
        {22, "\r\nPROTOCOL:PPPC\r\n\r"},
        {23, "\r\nPROTOCOL:V120\r\n\r"},
        {24, "\r\nCHANNEL B1\r\n\r"},
        {25, "\r\nCHANNEL B2\r\n\r"},
        {26, "\r\nINVERTED\r\n\r"},
        {27, "\r\n"},
        {28, "\r"},
        {29, "\n"},
    };
};

// Every CONNECT form: the codes that make a dial succeed.
class DialSuccessCodes {
public:
    static constexpr int count = 17;
    static constexpr int codes[count] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
};
