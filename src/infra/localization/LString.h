#pragma once

#include <string_view>
#include <vector>

namespace LumoPlugin::Localization {

// Every text key the game looks up; each constant's value is its own name.
class LString {
public:
    static constexpr std::string_view Daily_Bonus = "Daily_Bonus";
    static constexpr std::string_view Free_Bonus = "Free_Bonus";
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view Free = "Free";
    static constexpr std::string_view Classic = "Classic";
    static constexpr std::string_view Day = "Day";
    static constexpr std::string_view Get = "Get";
    static constexpr std::string_view Double = "Double";
    static constexpr std::string_view Feedback = "Feedback";
    static constexpr std::string_view How_to_play = "How_to_play";
    static constexpr std::string_view Rate_us = "Rate_us";
    static constexpr std::string_view Home = "Home";
    static constexpr std::string_view Easy = "Easy";
    static constexpr std::string_view Medium = "Medium";
    static constexpr std::string_view Hard = "Hard";
    static constexpr std::string_view Chapter = "Chapter";
    static constexpr std::string_view Locked = "Locked";
    static constexpr std::string_view Unlock = "Unlock";
    static constexpr std::string_view Congratulations = "Congratulations";
    static constexpr std::string_view New_Version = "New_Version";
    static constexpr std::string_view Update_New_Version = "Update_New_Version";
    static constexpr std::string_view Update = "Update";
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view Find_the_given_words = "Find_the_given_words";
    static constexpr std::string_view Find_all_of_the_words = "Find_all_of_the_words";
    static constexpr std::string_view LEVEL_COMPLETE = "LEVEL_COMPLETE";
    static constexpr std::string_view CHAPTER_COMPLETE = "CHAPTER_COMPLETE";
    static constexpr std::string_view Like_game = "Like_game";
    static constexpr std::string_view Release_Notes = "Release_Notes";
    static constexpr std::string_view Tap_to_continue = "Tap_to_continue";
    static constexpr std::string_view COMPLETE = "COMPLETE";
    static constexpr std::string_view Tap_to_choose_difficulty = "Tap_to_choose_difficulty";
    static constexpr std::string_view Choose_your_difficulty = "Choose_your_difficulty";
    static constexpr std::string_view You_can_use_candy_to_unlock_this_category = "You_can_use_candy_to_unlock_this_category";
    static constexpr std::string_view Not_enough_candy = "Not_enough_candy";
    static constexpr std::string_view Your_candies_are_not_enough = "Your_candies_are_not_enough";
    static constexpr std::string_view You_can_watch_the_video_below_to_get_100_candies = "You_can_watch_the_video_below_to_get_100_candies";
    static constexpr std::string_view You_have_completed_all_levels = "You_have_completed_all_levels";
    static constexpr std::string_view Repair_some_current_bugs_and_optimize_game_stability = "Repair_some_current_bugs_and_optimize_game_stability";
    static constexpr std::string_view The_first_five_star_ratingwill_receive_200_candy_rewards = "The_first_five_star_ratingwill_receive_200_candy_rewards";
    // Theme names.
    static constexpr std::string_view FOOTBALL = "FOOTBALL";
    static constexpr std::string_view ANIMAL = "ANIMAL";
    static constexpr std::string_view MOVIES = "MOVIES";
    static constexpr std::string_view CHRISTMAS = "CHRISTMAS";
    static constexpr std::string_view IN_A_CAR = "IN_A_CAR";
    static constexpr std::string_view COLOR = "COLOR";
    static constexpr std::string_view MILITARY = "MILITARY";
    static constexpr std::string_view MUSIC = "MUSIC";
    static constexpr std::string_view FESTIVAL = "FESTIVAL";
    static constexpr std::string_view GAMES = "GAMES";
    static constexpr std::string_view AT_THE_BEACH = "AT_THE_BEACH";
    static constexpr std::string_view AT_THE_HOUSE = "AT_THE_HOUSE";
    static constexpr std::string_view AT_THE_STORE = "AT_THE_STORE";
    static constexpr std::string_view CARTOON = "CARTOON";
    static constexpr std::string_view FITNESS = "FITNESS";
    static constexpr std::string_view OLYMPICS = "OLYMPICS";
    static constexpr std::string_view FOOD = "FOOD";
    static constexpr std::string_view FASHION = "FASHION";
    static constexpr std::string_view BUILDINGS = "BUILDINGS";
    static constexpr std::string_view COUNTRY = "COUNTRY";
    static constexpr std::string_view JOBS = "JOBS";
    static constexpr std::string_view AT_THE_ZOO = "AT_THE_ZOO";
    static constexpr std::string_view AMERICAN_CITIES = "AMERICAN_CITIES";
    static constexpr std::string_view EUROPEAN_CITIES = "EUROPEAN_CITIES";
    static constexpr std::string_view HALLOWEEN = "HALLOWEEN";
    static constexpr std::string_view NEW_YEARS = "NEW_YEARS";
    static constexpr std::string_view LITERATURE = "LITERATURE";
    static constexpr std::string_view COMPUTER = "COMPUTER";
    static constexpr std::string_view AT_THE_AIRPORT = "AT_THE_AIRPORT";
    static constexpr std::string_view IN_THE_JUNGLE = "IN_THE_JUNGLE";
    static constexpr std::string_view PREHISTORIC = "PREHISTORIC";
    static constexpr std::string_view SCARY_MOVIES = "SCARY_MOVIES";

    static constexpr std::string_view Click_the_button_below_to_complete_the_update = "Click_the_button_below_to_complete_the_update";
    static constexpr std::string_view Click_the_button_below_to_enter_the_store_to_update = "Click_the_button_below_to_enter_the_store_to_update";
    static constexpr std::string_view Login_first = "Login_first";
    static constexpr std::string_view Ad_not_ready = "Ad_not_ready";
    static constexpr std::string_view New = "New";
    static constexpr std::string_view Cooling_time_is_not_over_yet = "Cooling_time_is_not_over_yet";
    static constexpr std::string_view Login_Failed = "Login_Failed";
    static constexpr std::string_view Progress_Not_Saved = "Progress_Not_Saved";
    // Theme list tabs; drawn into each language's "Word" atlas with "New".
    static constexpr std::string_view Popular = "Popular";
    static constexpr std::string_view Special = "Special";
    // The tip when a game cannot start (its content cannot be read).
    static constexpr std::string_view Game_not_ready = "Game_not_ready";
    // The not-enough-diamonds dialog, and the house advert the desktop shows in place of real ones.
    static constexpr std::string_view Watch_video_for_diamonds = "Watch_video_for_diamonds";
    static constexpr std::string_view Ad_Label = "Ad_Label";
    static constexpr std::string_view Ad_House_Title = "Ad_House_Title";
    static constexpr std::string_view Ad_House_Text = "Ad_House_Text";
    static constexpr std::string_view Ad_Reward_Hint = "Ad_Reward_Hint";
    static constexpr std::string_view Ad_Banner_Text = "Ad_Banner_Text";
    static constexpr std::string_view Ad_Levels_Title = "Ad_Levels_Title";
    static constexpr std::string_view Ad_Levels_Text = "Ad_Levels_Text";
    static constexpr std::string_view Ad_Levels_Banner_Text = "Ad_Levels_Banner_Text";
    static constexpr std::string_view Ad_Leave_Question = "Ad_Leave_Question";
    static constexpr std::string_view Ad_Leave_Close = "Ad_Leave_Close";
    static constexpr std::string_view Ad_Leave_Resume = "Ad_Leave_Resume";
    // The desktop's share, which copies to the clipboard.
    static constexpr std::string_view Share_Copied = "Share_Copied";
    // Texts of screen templates.
    static constexpr std::string_view AchievementDialog_BestScore_Text = "AchievementDialog_BestScore_Text";
    static constexpr std::string_view AchievementDialog_Base2_MaxMergeNum_CommonText = "AchievementDialog_Base2_MaxMergeNum_CommonText";
    static constexpr std::string_view AchievementDialog_Base2_MaxComboNum_CommonText = "AchievementDialog_Base2_MaxComboNum_CommonText";
    static constexpr std::string_view AchievementDialog_Base2_UnbelievableNum_CommonText = "AchievementDialog_Base2_UnbelievableNum_CommonText";
    static constexpr std::string_view AchievementDialog_Title = "AchievementDialog_Title";
    static constexpr std::string_view CommentDialog_LikeGame = "CommentDialog_LikeGame";
    static constexpr std::string_view EndBoard_Score_Text = "EndBoard_Score_Text";
    static constexpr std::string_view EndBoard_Text_Wonderful_Text = "EndBoard_Text_Wonderful_Text";
    static constexpr std::string_view EndBoard_Text_Good_Text = "EndBoard_Text_Good_Text";
    static constexpr std::string_view EndBoard_Text_Great_Text = "EndBoard_Text_Great_Text";
    static constexpr std::string_view EndBoard_BestScore_Text = "EndBoard_BestScore_Text";
    static constexpr std::string_view EndBoard_StartGame_Text = "EndBoard_StartGame_Text";
    static constexpr std::string_view GameBoard_BestScore_Best = "GameBoard_BestScore_Best";
    static constexpr std::string_view HallBoard_StartGame_Text = "HallBoard_StartGame_Text";
    static constexpr std::string_view HallBoard_HighestRecord = "HallBoard_HighestRecord";
    static constexpr std::string_view HallBoard_MaxNumber = "HallBoard_MaxNumber";
    static constexpr std::string_view ReliveBoard_Contents_NoThanks_Text = "ReliveBoard_Contents_NoThanks_Text";
    static constexpr std::string_view SettingBoard_Contents_LangDropDownList_LangGroup_English_Active_Text = "SettingBoard_Contents_LangDropDownList_LangGroup_English_Active_Text";
    static constexpr std::string_view Tutorial_TopTip = "Tutorial_TopTip";
    static constexpr std::string_view Tutorial_SkipButton_Text = "Tutorial_SkipButton_Text";
    static constexpr std::string_view Tutorial_StartGame_Text = "Tutorial_StartGame_Text";
    static constexpr std::string_view CommentDialog_TapStars_Text = "CommentDialog_TapStars_Text";
    static constexpr std::string_view HallBoard_Share_Text = "HallBoard_Share_Text";
    static constexpr std::string_view HallBoard_Leaderboard_Text = "HallBoard_Leaderboard_Text";
    static constexpr std::string_view PauseDialog_Title_Text = "PauseDialog_Title_Text";
    static constexpr std::string_view PauseDialog_Resume_Text = "PauseDialog_Resume_Text";
    static constexpr std::string_view SettingDialog_Title_Text = "SettingDialog_Title_Text";
    static constexpr std::string_view SettingDialog_Music_Text = "SettingDialog_Music_Text";
    static constexpr std::string_view SettingDialog_Sound_Text = "SettingDialog_Sound_Text";
    static constexpr std::string_view Tutorial_Next_Text = "Tutorial_Next_Text";

    // Every key above, in this order.
    static const std::vector<std::string_view>& AllKeys();

    static void Load_ScriptText();
    static void Load_UITemplateText();
};

}  // namespace LumoPlugin::Localization
