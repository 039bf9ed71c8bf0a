/*
 * Holds the strings by which controls and the theme refer to the same style without including each
 * other. A control puts one of them on a part with addStyleName(), as Slider and TabBar do with
 * their buttons, and the look is registered under the same string. The text is therefore the
 * contract: code that spells a name out instead of using the constant stops matching once the text
 * changes here. The members are static inline, so the header alone defines them and the including
 * sources share one object for each name.
 */
#pragma once

#include <QString>

// The style names the theme registers its styles under: the names of component parts,
// the variants of the toolkit's own controls and the names composite controls give the
// parts they make. Controls name their parts through these without the theme itself.
class StyleNames
{
public:
    // This name and the next have no "feathers-" prefix, unlike the rest of the table, so the
    // prefix can't be used to recognise every style name.
    static inline const QString COMPONENT_NAME_PICKER_LIST_ITEM_RENDERER = QStringLiteral("picker-list-item-renderer");
    static inline const QString COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON = QStringLiteral("alert-button-group-button");
    // Variant names of the toolkit's own controls.
    static inline const QString ALTERNATE_NAME_CALL_TO_ACTION_BUTTON = QStringLiteral("feathers-call-to-action-button");
    static inline const QString ALTERNATE_NAME_QUIET_BUTTON = QStringLiteral("feathers-quiet-button");
    static inline const QString ALTERNATE_NAME_DANGER_BUTTON = QStringLiteral("feathers-danger-button");
    static inline const QString ALTERNATE_NAME_BACK_BUTTON = QStringLiteral("feathers-back-button");
    static inline const QString ALTERNATE_NAME_FORWARD_BUTTON = QStringLiteral("feathers-forward-button");
    static inline const QString ALTERNATE_NAME_HEADING_LABEL = QStringLiteral("feathers-heading-label");
    static inline const QString ALTERNATE_NAME_DETAIL_LABEL = QStringLiteral("feathers-detail-label");
    static inline const QString ALTERNATE_NAME_INSET_GROUPED_LIST = QStringLiteral("feathers-inset-grouped-list");
    static inline const QString ALTERNATE_NAME_SEARCH_TEXT_INPUT = QStringLiteral("feathers-search-text-input");
    static inline const QString ALTERNATE_NAME_TOOLBAR_SCROLL_CONTAINER = QStringLiteral("feathers-toolbar-scroll-container");
    static inline const QString ALTERNATE_NAME_HEADER_WITHOUT_BACKGROUND = QStringLiteral("feathers-header-without-background");

    // Style names that composite controls give the buttons they make.
    static inline const QString BUTTON_GROUP_BUTTON_ROLE = QStringLiteral("feathers-button-group-button");
    // TabBar gives this to each tab it builds unless its customTabName is set, which then replaces
    // this name rather than adding to it.
    static inline const QString TAB_ROLE = QStringLiteral("feathers-tab-bar-tab");
    static inline const QString TOGGLE_SWITCH_THUMB_ROLE = QStringLiteral("feathers-toggle-switch-thumb");
    // The text says "on-track" where the constant says only TRACK, so a search for one wording
    // does not find the other.
    static inline const QString TOGGLE_SWITCH_TRACK_ROLE = QStringLiteral("feathers-toggle-switch-on-track");
    // The Slider constructor puts this name and the two track names on its three buttons, one
    // each, before adding them as children.
    static inline const QString SLIDER_THUMB_ROLE = QStringLiteral("feathers-slider-thumb");
    static inline const QString SLIDER_MINIMUM_TRACK_ROLE = QStringLiteral("feathers-slider-minimum-track");
    static inline const QString SLIDER_MAXIMUM_TRACK_ROLE = QStringLiteral("feathers-slider-maximum-track");
    static inline const QString SCROLL_BAR_THUMB_ROLE = QStringLiteral("feathers-simple-scroll-bar-thumb");
    static inline const QString PICKER_LIST_BUTTON_ROLE = QStringLiteral("feathers-picker-list-button");
    static inline const QString PICKER_LIST_LIST_ROLE = QStringLiteral("feathers-picker-list-list");
    static inline const QString NUMERIC_STEPPER_INCREMENT_ROLE = QStringLiteral("feathers-numeric-stepper-increment-button");
    static inline const QString NUMERIC_STEPPER_DECREMENT_ROLE = QStringLiteral("feathers-numeric-stepper-decrement-button");
    static inline const QString NUMERIC_STEPPER_TEXT_INPUT_ROLE = QStringLiteral("feathers-numeric-stepper-text-input");
    static inline const QString HEADER_OF_PANEL_ROLE = QStringLiteral("feathers-panel-header");
    static inline const QString HEADER_OF_ALERT_ROLE = QStringLiteral("feathers-alert-header");
    // Differs from COMPONENT_NAME_ALERT_BUTTON_GROUP_BUTTON both in the prefix and in the ending:
    // that name is for a button, this one for the group.
    static inline const QString ALERT_BUTTON_GROUP_ROLE = QStringLiteral("feathers-alert-button-group");
    static inline const QString ALERT_MESSAGE_ROLE = QStringLiteral("feathers-alert-message");
    static inline const QString ITEM_ACCESSORY_LABEL_ROLE = QStringLiteral("feathers-item-renderer-accessory-label");
    // The four item names are separate strings, not one base name with additions, so a look meant
    // for all of them has to be tied to each.
    static inline const QString INSET_ITEM_ROLE = QStringLiteral("feathers-inset-item-renderer");
    static inline const QString INSET_FIRST_ITEM_ROLE = QStringLiteral("feathers-inset-first-item-renderer");
    static inline const QString INSET_LAST_ITEM_ROLE = QStringLiteral("feathers-inset-last-item-renderer");
    static inline const QString INSET_SINGLE_ITEM_ROLE = QStringLiteral("feathers-inset-single-item-renderer");
    static inline const QString INSET_HEADER_ROLE = QStringLiteral("feathers-inset-header-renderer");
    static inline const QString INSET_FOOTER_ROLE = QStringLiteral("feathers-inset-footer-renderer");
    static inline const QString FOOTER_ROLE = QStringLiteral("feathers-grouped-list-footer-renderer");

protected:
    // Protected rather than deleted, so that a subclass can inherit the names and still be default
    // constructed.
    StyleNames() = default;
};
