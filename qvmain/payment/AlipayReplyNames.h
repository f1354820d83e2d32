#pragma once

// The element names of the payment gateway's replies, shared by the reader
// and by whoever stands in for the gateway:
//   <alipay><is_success>T</is_success><error>CODE</error>
//     <response><result_code>CODE</result_code><account>..</account>...
//     </response></alipay>
namespace AlipayReplyNames {
inline constexpr char kSuccess[] = "is_success";  // directly in the root: "T" or "F"
inline constexpr char kError[] = "error";          // directly in the root
inline constexpr char kResponse[] = "response";    // directly in the root
// Inside response:
inline constexpr char kResultCode[] = "result_code";
inline constexpr char kAccount[] = "account";
inline constexpr char kMobile[] = "mobile";
inline constexpr char kState[] = "state";
inline constexpr char kTradeNo[] = "alipay_trade_no";
inline constexpr char kTradeStatus[] = "trade_status";
}  // namespace AlipayReplyNames
