// What the signed-in frame says for a piece still to come.

/** What a button of a piece still to come says when it is used. */
export const notAvailableText = (feature: string) => `${feature}尚未开放`;
