/** The letters of the QX drives present now, ascending: "FG", or "". */
export function getQXList(): string;

/**
 * One poll with the poller's mask `known` (0 at first; bit 0 is A:):
 * `drive` is the lowest letter present now that was not in it, or "" when
 * none is new, and `known` the mask to pass to the next poll.
 */
export function findNewQX(known: number): { drive: string; known: number };
