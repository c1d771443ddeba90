#pragma once

// The public addresses of the legal sources the inheritance and zakat calculators cite. All are
// https links, the only kind the public-link opener hands on.
namespace rarade::cited_links {

// The Personal Status Law (Royal Decree 32/97) on the official law portal.
inline constexpr const char *personalStatusLaw = "https://qanoon.om/p/1997/rd1997032/";
// The handbook of inheritance rules, the supplementary jurisprudential reference.
inline constexpr const char *inheritanceHandbook
    = "https://www.mara.gov.om/wp-content/uploads/taiseer-ahkam-almirath.pdf";

// The zakat sources: the Shafi'i manual's chapter on zakat and the fatwas of the Jordanian fatwa office.
inline constexpr const char *zakatMinhaj
    = "https://ar.wikisource.org/wiki/"
      "%D9%85%D9%86%D9%87%D8%A7%D8%AC_%D8%A7%D9%84%D8%B7%D8%A7%D9%84%D8%A8%D9%8A%D9%86";
inline constexpr const char *zakatJewelry = "https://www.aliftaa.jo/QuestionPrint.aspx?QuestionId=525";
inline constexpr const char *zakatMoney = "https://www.aliftaa.jo/QuestionPrint.aspx?QuestionId=4318";
inline constexpr const char *zakatLand = "https://www.aliftaa.jo/QuestionPrint.aspx?QuestionId=2752";
inline constexpr const char *zakatLivestock = "https://www.aliftaa.jo/QuestionPrint.aspx?QuestionId=3388";
inline constexpr const char *zakatCrops = "https://www.aliftaa.jo/Question.aspx?QuestionId=2924";

} // namespace rarade::cited_links
