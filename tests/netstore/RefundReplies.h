/*
 * Builds the JSON a refund list request is answered with, from refunds given as plain strings. A
 * test fills in the fields it cares about and leaves the rest at their defaults, and the page
 * handler then serialises the slice that a request asks for. The reply's total is the size of the
 * whole list and not of the slice, which is what lets a reader work out that more pages follow.
 */
#pragma once
#include "ServiceServer.h"

#include <string>
#include <vector>

// Refund objects and pages of the stand-in proxy's refund list.
struct RefundJson {
    std::string id;
    std::string nick = "bob";
    std::string tid = "1001";
    std::string numIid = "501";
    std::string title = "T恤";
    std::string price = "10";
    std::string num = "2";
    std::string fee = "15";
    std::string goodReturn = "true";  // empty: the member is missing
    std::string company = "圆通速递";
    std::string sid = "YT1";
    std::string outerId = "";
    std::string modified = "2026-03-05 10:20:30";

    // Values are joined in without escaping, so a quote or backslash in a field would break the
    // JSON.
    [[nodiscard]] std::string Json() const
    {
        std::string s = R"({"refund_id":")" + id + R"(","buyer_nick":")" + nick + R"(","tid":")" + tid +
                        R"(","num_iid":")" + numIid + R"(","title":")" + title + R"(","price":")" + price +
                        R"(","num":")" + num + R"(","refund_fee":")" + fee + R"(","company_name":")" + company +
                        R"(","sid":")" + sid + R"(","reason":"尺码不合适","modified":")" + modified + "\"";
        if (!outerId.empty())
            s += R"(,"outer_id":")" + outerId + "\"";
        if (!goodReturn.empty())
            s += R"(,"has_good_return":")" + goodReturn + "\"";
        return s + "}";
    }
};

// The refunds served page by page (page_no, page_size of the request);
// onPage, when set, runs before a page is answered.
[[nodiscard]] inline ServiceServer::Handler RefundPages(std::vector<RefundJson> refunds,
                                                        std::function<void(int page)> onPage = {})
{
    // The handler owns its refunds; changing the caller's objects later has no effect on what is
    // served.
    return [refunds = std::move(refunds), onPage](const httplib::Request& req) {
        const int page = std::stoi(req.get_param_value("page_no"));
        const int size = std::stoi(req.get_param_value("page_size"));
        if (onPage)
            onPage(page);
        std::string list;
        // Page 3 of size 2 over five refunds runs from 4 to min(5, 6), giving one refund. A page
        // past the end gives an empty list.
        for (int i = (page - 1) * size; i < std::min(int(refunds.size()), page * size); ++i)
            list += (list.empty() ? "" : ",") + refunds[size_t(i)].Json();
        return ServiceServer::Reply{200, R"({"refunds_receive_get_response":{"total_results":")" +
                                             std::to_string(refunds.size()) + R"(","refunds":[)" + list + "]}}"};
    };
}
