/*
 * Names the localisation ids that code looks up, so that a misspelt constant fails to compile
 * where a misspelt literal would only miss at run time. Each string is a key into the map of
 * LocaleService, which compares ids exactly, case included, so it must equal the "id" of a table
 * entry; the constant's own name plays no part. For an id that no loaded table had, GetString
 * gives an empty string and ApplyLocale warns and leaves the label alone. No translated text and
 * no changing state is kept here.
 */
#pragma once

namespace framework {

/// The localisation ids used from code.
struct LocaleConst {
    // These are plain pointers, so == between two of them compares addresses, not characters. The
    // locale calls take a const std::string& and build a temporary from the pointer at each call.
    static constexpr const char* MOST_POPULAR = "ids_most_popular";
    static constexpr const char* BEST_VALUE = "ids_best_value";
    static constexpr const char* UNLOCKS_AT_U = "ids_unlocks_at_u";
    static constexpr const char* STANDBY_TIME = "ids_standby_time";
    static constexpr const char* WAITING = "ids_waiting";
    static constexpr const char* READY = "ids_ready";
    static constexpr const char* STARTING = "ids_starting";
    static constexpr const char* MBT = "ids_mbt";
    static constexpr const char* LT = "ids_lt";
    static constexpr const char* TD = "ids_td";
    // The bare rarity and the tank rarity below are separate keys: "ids_common" and
    // "ids_common_tank" each need an entry of their own, since no lookup falls back from one to
    // the other.
    static constexpr const char* COMMON = "ids_common";
    static constexpr const char* RARE = "ids_rare";
    static constexpr const char* EPIC = "ids_epic";
    static constexpr const char* COMMON_TANK = "ids_common_tank";
    static constexpr const char* RARE_TANK = "ids_rare_tank";
    static constexpr const char* EPIC_TANK = "ids_epic_tank";
    static constexpr const char* DAMAGE = "ids_damage";
    static constexpr const char* HIT_POINTS = "ids_hit_points";
    static constexpr const char* RATE_OF_FIRE = "ids_rate_of_fire";
    static constexpr const char* TANK_SPEED = "ids_tank_speed";
    static constexpr const char* AIM_TIME = "ids_aim_time";
    static constexpr const char* TANK_POWER = "ids_tank_power";
    static constexpr const char* LEVEL_X = "ids_level_x";
    static constexpr const char* RANK_U_X = "ids_rank_u_x";
    static constexpr const char* RANK_L_X = "ids_rank_l_x";
    static constexpr const char* UNRANKED = "ids_unranked";
    static constexpr const char* N_UPGRADED = "ids_n_upgraded";
    static constexpr const char* NEXT_AVAILABLE_IN = "ids_next_available_in";
    static constexpr const char* OPEN_X = "ids_open_x";
    static constexpr const char* OPEN = "ids_open";
    static constexpr const char* X_POINTS = "ids_x_points";
    static constexpr const char* CAPTURING = "ids_capturing";
    static constexpr const char* CONTESTED = "ids_contested";
    static constexpr const char* UNLOCKS_ALL_SKILLS = "ids_unlocks_all_skills";
    static constexpr const char* RANK_X_X = "ids_rank_x_x";
    static constexpr const char* MAX_RANK_X_X = "ids_max_rank_x_x";
    static constexpr const char* NEW_RANK = "ids_new_rank";
    static constexpr const char* PLAYER_LEVEL = "ids_player_level";
    static constexpr const char* NEED_L_SKILLS_UPGRADED = "ids_need_l_skills_upgraded";
    static constexpr const char* NEED_MTB_SKILLS_UPGRADED = "ids_need_mtb_skills_upgraded";
    static constexpr const char* NEED_TD_SKILLS_UPGRADED = "ids_need_td_skills_upgraded";
    static constexpr const char* SECOND_TANK_SLOT = "ids_second_tank_slot";
    static constexpr const char* THIRD_TANK_SLOT = "ids_third_tank_slot";
    static constexpr const char* RANK = "ids_rank";
    static constexpr const char* RARITY = "ids_rarity";
    static constexpr const char* CLASS = "ids_class";
    static constexpr const char* NOT_ENOUGH_CASH = "ids_not_enough_cash";
    static constexpr const char* NOT_ENOUGH_GOLD = "ids_not_enough_gold";
    static constexpr const char* NOT_ENOUGH_SKILL_POINTS = "ids_not_enough_skill_points";
    // The word order of the id differs from that of the constants above: the key is
    // "ids_keys_not_enough", so deriving it from the constant's name would look for another entry.
    static constexpr const char* NOT_ENOUGH_KEYS = "ids_keys_not_enough";
    static constexpr const char* BUY_MISSING_CASH = "ids_buy_missing_cash";
    static constexpr const char* YOURE_OUT_OF_GOLD = "ids_youre_out_of_gold";
    static constexpr const char* YOURE_OUT_OF_SKILLS_POINTS = "ids_youre_out_of_skills_points";
    static constexpr const char* TO_STORE = "ids_to_store";
    static constexpr const char* OK = "ids_ok";
    static constexpr const char* USER_PROFILE = "ids_user_profile";
    static constexpr const char* DO_YOU_WANT = "ids_do_you_want";
    static constexpr const char* NO = "ids_no";
    static constexpr const char* YES = "ids_yes";
    static constexpr const char* NEW_TANKS_AVAILABLE_IN = "ids_new_tanks_available_in";
    static constexpr const char* ENTER_YOUR_NAME = "ids_enter_your_name";
    static constexpr const char* VICTORY = "ids_victory";
    static constexpr const char* DEFEAT = "ids_defeat";
    static constexpr const char* CASE_SLOTS_FULL = "ids_case_slots_full";
    static constexpr const char* CURRENT_RATING = "ids_current_rating";
    static constexpr const char* TO_NEXT_RANK = "ids_to_next_rank";
    static constexpr const char* TIME_LEFT = "ids_time_left";
    static constexpr const char* X_VALUE = "ids_x_value";
    // Title and message are independent entries. If a new language's table has only one of them,
    // the other keeps the text loaded before, so a dialog can show two languages at once.
    static constexpr const char* CONNECTION_ERROR_TITLE = "ids_connection_error_title";
    static constexpr const char* CONNECTION_ERROR_MESSAGE = "ids_connection_error_message";
    static constexpr const char* ARE_YOU_SURE = "ids_are_you_sure";
    static constexpr const char* THE_OTHER_PROGRESS = "ids_the_other_progress";
    static constexpr const char* H = "ids_h";
    static constexpr const char* MIN = "ids_min";
    static constexpr const char* SEC = "ids_sec";
    static constexpr const char* SLOT_ALERT_TEXT = "ids_slot_alert_text";
    static constexpr const char* SLOT_ALERT_HEADER = "ids_slot_alert_header";
    static constexpr const char* COLLECT_NN_CARDS = "ids_collect_nn_cards";
    static constexpr const char* NN_CARDS_TO_UNLOCK = "ids_nn_cards_to_unlock";
    static constexpr const char* UPDATE_TITLE = "ids_update_title";
    static constexpr const char* UPDATE_MESSAGE = "ids_update_message";
    static constexpr const char* UPDATE_BUTTON = "ids_update_button";
    static constexpr const char* KEYS_RESTORIG = "ids_keys_restoring";
    // The key ends in "full_push", so search the tables for the string and not for the constant's
    // name.
    static constexpr const char* KEYS_BANK_FULL = "ids_keys_full_push";
    // Last of the 85 constants that All is sized for. The size is written out as a number, so a
    // new constant needs it raised and an initialiser in the matching place: more than 85
    // initialisers do not compile, and with fewer the remaining elements are null pointers.
    static constexpr const char* CONNECTION_ERROR_RECONNECT_TEXT = "ids_connection_error_text";

    /// Every constant above, in order.
    static const char* const All[85];
};

}  // namespace framework
