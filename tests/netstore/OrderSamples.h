#pragma once
#include <string>
#include <vector>

class CppSQLite3DB;

// Waiting orders of the shop "小店" for the order list's tests and
// screenshots: order i has number 7000 + i, buyer "买家<i>", an address in
// 深圳市南山区, and order 0 is the newest (the list shows it first).
struct OrderLineSample {
    const char* price;
    const char* num;
    const char* payment;
    const char* title = nullptr;  // "商品<n>" when none
};

// The order as the proxy sends it, its lines and closing brace left off.
[[nodiscard]] std::string OrderSampleJson(int i, const std::string& postFee = "0");
// Stores the order with its lines as a reading does; false with the reason.
bool StoreOrderSample(CppSQLite3DB& db, int i, const std::vector<OrderLineSample>& lines,
                      const std::string& postFee = "0", std::string* error = nullptr);
